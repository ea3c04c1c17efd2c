#!/usr/bin/env bash
# The minimap as a player meets it, in an X server of its own: "Play" in the main menu, then the
# demo map's minimap where the interface scripts put it (ingame.lua: a 200 x 140 frame at (10, 40),
# below the hint bar, the picture centred in it), the terrain side 1 has seen and
# black elsewhere, with the view's corners marked. A left click on the minimap's far east moves
# the view there: the ground right of the minimap changes while the minimap, a picture of the
# whole map, stays much as it was (were it not drawn, the view's own ground would change there
# too). Every wait polls the game's log or the screen for what it expects, so a loaded machine
# only makes it slower.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen; the menu's Play button (menu.lua).
ox=80; oy=60
play="$((ox + 320)) $((oy + 200 + 22))"
# The view right of the minimap and below the info panel, where a jump of the view shows.
view="$((ox + 230)) $((oy + 150)) 380 300"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
fail() { kill -TERM \$pid; wait \$pid; echo "\$1"; exit 1; }
menu=""
for try in \$(seq 1 240); do
    sleep 0.5
    xwd -root -silent > "$work/menu.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && { menu=yes; break; }
done
[ -n "\$menu" ] || fail "the menu did not show (\$("$here/menu_missing.sh" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6))))"
xdotool mousemove $play click 1
xdotool mousemove $((ox + 400)) $((oy + 300))
# The game's log names the minimap's place in the window once it is drawn.
place=""
for try in \$(seq 1 240); do
    sleep 0.5
    place=\$(grep -hos "Game screen: minimap [0-9]* x [0-9]* at [0-9]*,[0-9]*" "$work"/debug/LOG_*_DX.txt | tail -1)
    [ -n "\$place" ] && break
    kill -0 \$pid 2>/dev/null || break
done
[ -n "\$place" ] || fail "no minimap drawn"
read -r w h x y <<< "\$(echo "\$place" | sed 's/.*minimap \\([0-9]*\\) x \\([0-9]*\\) at \\([0-9]*\\),\\([0-9]*\\)/\\1 \\2 \\3 \\4/')"
echo "\$w \$h \$x \$y" > "$work/place.txt"
# The picture once it shows the map (a few colours where the log says), then the click on the
# minimap's east edge, in its middle row.
for try in \$(seq 1 120); do
    sleep 1
    xwd -root -silent > "$work/before.xwd" || continue
    [ "\$(python3 "$here/xwd_region.py" "$work/before.xwd" \$(($ox + x)) \$(($oy + y)) \$w \$h colours)" -ge 5 ] && break
done
xdotool mousemove \$(($ox + x + w - 3)) \$(($oy + y + h / 2)) click 1
xdotool mousemove $((ox + 400)) $((oy + 300))
moved=""
for try in \$(seq 1 120); do
    sleep 1
    xwd -root -silent > "$work/after.xwd" || continue
    # Without the minimap's colours the game screen is gone (the mission is over).
    [ "\$(python3 "$here/xwd_region.py" "$work/after.xwd" \$(($ox + x)) \$(($oy + y)) \$w \$h colours)" -ge 5 ] || continue
    [ "\$(python3 "$here/xwd_region.py" "$work/before.xwd" $view diff "$work/after.xwd")" -ge 30 ] && { moved=yes; break; }
done
[ -n "\$moved" ] || fail "a click on the minimap did not move the view"
kill -TERM \$pid
wait \$pid
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" || { echo "minimap: the run failed"; exit 1; }

read -r w h x y < "$work/place.txt"
echo "the minimap: $w x $h at $x,$y"
# Inside its frame of 200 x 140 at (10, 40), centred.
[ "$w" -ge 64 ] && [ "$h" -ge 48 ] && [ "$w" -le 200 ] && [ "$h" -le 140 ] &&
    [ "$x" -eq $((10 + (200 - w) / 2 + 1)) ] && [ "$y" -eq $((40 + (140 - h) / 2 + 1)) ] ||
    { echo "the minimap is not centred in its frame below the hint bar"; exit 1; }
colours=$(python3 "$here/xwd_region.py" "$work/before.xwd" $((ox + x)) $((oy + y)) "$w" "$h" colours)
black=$(python3 "$here/xwd_region.py" "$work/before.xwd" $((ox + x)) $((oy + y)) "$w" "$h" black 0 0 "$w" "$h")
echo "colours in the minimap: $colours, black: $black %"
# The demo's terrain as far as side 1 has seen it, black where it has never looked.
[ "$colours" -ge 5 ] || { echo "the minimap shows too few colours"; exit 1; }
[ "$black" -ge 5 ] && [ "$black" -le 95 ] || { echo "the minimap shows no fog"; exit 1; }
changed=$(python3 "$here/xwd_region.py" "$work/before.xwd" $((ox + x)) $((oy + y)) "$w" "$h" diff "$work/after.xwd")
echo "the minimap changed in $changed % of its pixels as the view jumped"
[ "$changed" -le 20 ] || { echo "the minimap is not drawn where its element lies"; exit 1; }
echo "minimap: ok"
