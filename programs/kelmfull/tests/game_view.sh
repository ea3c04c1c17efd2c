#!/usr/bin/env bash
# The game screen as a player meets it, in an X server of its own (Xvfb, Mesa's software OpenGL):
# "Play" is clicked in the main menu, the demo mission ticks, and the screenshot of the window
# shows its map: the painted ground, the obstacles and the camp fire in at least 64 colours, and
# black where the player's side has never seen anything (the map's far left, outside the first
# base's sight). Then the mouse rests at the window's right edge: the view scrolls, and the
# second screenshot shows the same ground moved left by a whole number of scroll steps (6 pixels
# a step: 15 ms of scrolling at 500 pixels a second, kept even). The ground's texture repeats
# every 56 pixels, so of the shifts it matches (d + 56 k) one must be a multiple of 6.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen; the menu's Play button (menu.lua).
ox=80; oy=60
play="$((ox + 320)) $((oy + 200 + 22))"
region="$ox $oy 640 480"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
for try in \$(seq 1 40); do
    sleep 1
    xwd -root -silent > "$work/menu.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && break
done
xdotool mousemove $play click 1
ticked=""
for try in \$(seq 1 40); do
    sleep 1
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
done
[ -n "\$ticked" ] || { kill -TERM \$pid; wait \$pid; echo "the game screen did not tick"; exit 1; }
# The mouse away from the edges, a few frames, the first picture.
xdotool mousemove $((ox + 320)) $((oy + 240))
sleep 4
xwd -root -silent > "$work/first.xwd"
# The mouse at the right edge scrolls the view; back in the middle it stops.
xdotool mousemove $((ox + 639)) $((oy + 240))
sleep 0.3
xdotool mousemove $((ox + 320)) $((oy + 240))
sleep 3
xwd -root -silent > "$work/second.xwd"
kill -TERM \$pid
wait \$pid
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh" || { echo "game view: the run failed"; exit 1; }

colours=$(python3 "$here/xwd_region.py" "$work/first.xwd" $region colours)
echo "colours in the view: $colours"
[ "$colours" -ge 64 ] || { echo "the map view shows too few colours"; exit 1; }
# The map's left edge at the start lies outside every sight of side 1.
black=$(python3 "$here/xwd_region.py" "$work/first.xwd" $region black 0 200 60 120)
echo "black share of the never-seen corner: $black %"
[ "$black" -ge 95 ] || { echo "never-seen ground is not black"; exit 1; }
# The bottom rows: meadow in sight of the base, clear of the fire and of the mouse.
shifts=$(python3 "$here/xwd_region.py" "$work/first.xwd" $region shift "$work/second.xwd" 370 100)
echo "the picture matches moved left by: $shifts"
whole=""
for s in $shifts; do [ $((s % 6)) -eq 0 ] && whole=$s; done
[ -n "$whole" ] || { echo "the view did not scroll by whole steps"; exit 1; }
echo "game view: ok"
