#!/usr/bin/env bash
# The demo's units on the game screen, in an X server of its own (Xvfb, Mesa's software OpenGL):
# "Play" is clicked in the main menu and, once the game has ticked, a screenshot is taken. The
# standing people of side 1's base show their pictures where their hexes project into the view
# (hex (x, y) at map pixel (28 x - 14 y, 18 y - its height), the view starting at the map's
# origin), and the scout the mission sends off walks: later screenshots are taken until the
# ground round the scout's first hex has changed, however slowly the game ticks, and then the
# scout's picture has left its hex. Nothing here waits for a fixed time to pass.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen; the menu's Play button (menu.lua).
ox=80; oy=60
play="$((ox + 320)) $((oy + 200 + 22))"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
for try in \$(seq 1 120); do
    sleep 1
    xwd -root -silent > "$work/menu.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && break
done
# The mouse rests in the view, away from its scrolling edges.
xdotool mousemove $play click 1
xdotool mousemove $((ox + 600)) $((oy + 60))
ticked=""
for try in \$(seq 1 120); do
    sleep 1
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
done
[ -n "\$ticked" ] || { kill -TERM \$pid; wait \$pid; echo "the game screen did not tick"; exit 1; }
# The first picture once the people stand drawn; then pictures until the scout has moved.
for try in \$(seq 1 120); do
    sleep 1
    xwd -root -silent > "$work/first.xwd" || continue
    python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy people >/dev/null && break
done
for try in \$(seq 1 240); do
    sleep 1
    xwd -root -silent > "$work/later.xwd" || continue
    python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy moved "$work/later.xwd" >/dev/null && break
done
kill -TERM \$pid
wait \$pid
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh" || { echo "unit view: the run failed"; exit 1; }

python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy people || {
    echo "the standing people are not drawn on their hexes"; exit 1; }
python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy moved "$work/later.xwd" || {
    echo "the scout's picture did not move"; exit 1; }
echo "unit view: ok"
