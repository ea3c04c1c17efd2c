#!/usr/bin/env bash
# The info panel in the running game, in an X server of its own: after Play the demo's game
# screen shows no panel; Tab selects the first controllable human, and the panel at the view's
# top right (ingame.lua: 320 x 110, 10 pixels from the top and the right edge, its background
# 22, 30, 52) appears with the lines the game's table gave it: white text pixels on its name row,
# and the unit's portrait in the face's place (72 x 90 at 8, 10), drawn from the texture the
# table names. The people's face panel at the bottom left (10 pixels in, 74 up, 260 x 64) shows
# their portraits with health bars (the full bar's green, 70, 214, 70, is no colour of the map);
# a click on the second face and then on the first shows each one's unit in the panel.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen.
ox=80; oy=60
px=$((ox + 640 - 330))
panel="$px $((oy + 10)) 320 110"

{
    play_prelude 640 480 $ox $oy
    cat <<INNER
xdotool mousemove $((ox + 320)) $((oy + 240))
sleep 2
xwd -root -silent > "$work/before.xwd"
xdotool key Tab
# The panel follows within a few frames; a loaded machine may need more of them.
for try in \$(seq 1 20); do
    sleep 1
    xwd -root -silent > "$work/after.xwd"
    [ "\$(python3 "$here/xwd_pixel.py" "$work/after.xwd" $((px + 2)) $((oy + 10 + 2)))" = "22 30 52" ] && break
done
# A click on a face selects its unit: the panel shows the second face's unit, then the first's.
set -- \$(python3 "$here/face_cells.py" "$work/after.xwd" $((ox + 10)) $((oy + 480 - 74)) 260 64)
name_row() { python3 "$here/xwd_region.py" "\$1" $((px + 88)) $((oy + 14)) 224 24 ppm /dev/stdout | md5sum; }
if [ \$# -ge 4 ]; then
    for cell in "\$3 \$4" "\$1 \$2"; do
        shown=\$(name_row "$work/after.xwd")
        xdotool mousemove \$cell click 1
        for try in \$(seq 1 10); do
            sleep 1
            xwd -root -silent > "$work/clicked.xwd"
            [ "\$(name_row "$work/clicked.xwd")" != "\$shown" ] && break
        done
        cp "$work/clicked.xwd" "$work/face\${cell%% *}.xwd"
        cp "$work/clicked.xwd" "$work/after.xwd"
    done
    echo "\$3 \$1" > "$work/cells.txt"
fi
kill -TERM \$pid
wait \$pid
INNER
} > "$work/run.sh"
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" || { echo "info panel: the run failed"; exit 1; }

count() { # FILE X Y W H MODE(bg|text|colours|bar): per cent of background pixels, the number of
           # light ones, the number of different colours, or the number of health-bar green ones
    python3 -c "
import sys
sys.path.insert(0, '$here')
import xwd_region
rows = xwd_region.read(sys.argv[1], *map(int, sys.argv[2:6]))
pixels = [p for r in rows for p in r]
if sys.argv[6] == 'bg':
    print(sum(p == (22, 30, 52) for p in pixels) * 100 // len(pixels))
elif sys.argv[6] == 'bar':
    print(sum(p == (70, 214, 70) for p in pixels))
elif sys.argv[6] == 'text':
    print(sum(min(p) >= 160 for p in pixels))
else:
    print(len(set(pixels)))
" "$@"
}
before=$(count "$work/before.xwd" $panel bg)
after=$(count "$work/after.xwd" $panel bg)
# The name row: 88 .. 312 across, 4 .. 28 down inside the panel.
name=$(count "$work/after.xwd" $((px + 88)) $((oy + 10 + 4)) 224 24 text)
face_rect="$((px + 8)) $((oy + 10 + 10)) 72 90"
face_bg=$(count "$work/after.xwd" $face_rect bg)
face_colours=$(count "$work/after.xwd" $face_rect colours)
echo "panel background before: $before %, after: $after %; light pixels on the name row: $name"
echo "face: $face_bg % background, $face_colours colours"
face_panel="$((ox + 10)) $((oy + 480 - 74)) 260 64"
faces=$(count "$work/after.xwd" $face_panel colours)
bars=$(count "$work/after.xwd" $face_panel bar)
echo "the people's face panel: $faces colours, $bars health-bar pixels"
[ "$before" -lt 20 ] || { echo "the panel shows before anything is selected"; exit 1; }
[ "$after" -ge 50 ] || { echo "the panel does not show the selected unit"; exit 1; }
[ "$name" -ge 20 ] || { echo "the panel shows no name"; exit 1; }
# A portrait is a picture: many shades, little of the panel's colour (a plain box or a missing
# texture shows one or two colours).
[ "$face_bg" -lt 10 ] && [ "$face_colours" -ge 24 ] || { echo "the panel shows no face"; exit 1; }
[ "$faces" -ge 100 ] && [ "$bars" -ge 40 ] || { echo "the face panel shows no portraits"; exit 1; }
# The two clicks showed two units: their name rows differ.
[ -s "$work/cells.txt" ] || { echo "the face panel shows fewer than two faces"; exit 1; }
read -r second first < "$work/cells.txt"
rows=$(for x in $second $first; do
    python3 "$here/xwd_region.py" "$work/face$x.xwd" $((px + 88)) $((oy + 14)) 224 24 ppm /dev/stdout | md5sum
done | sort -u | wc -l)
[ "$rows" -eq 2 ] || { echo "a click on a face did not select its unit"; exit 1; }
echo "faces clicked at x $second and $first showed two units"
echo "info panel: ok"
