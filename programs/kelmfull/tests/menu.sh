#!/usr/bin/env bash
# The game as a player meets it, in an X server of its own (Xvfb, Mesa's software OpenGL): the
# main menu of the interface scripts appears (the logo's orange and a button's colour where the
# scripts put them), a click on "Quit" ends the game with code 0, and a click on "Play" (the demo
# mission) or on "Skirmish" (the demo skirmish) reaches the game screen and its first tick. A menu
# that never appears, a Quit that does not end the game with 0 or leaves no list of the layers and
# sprite sets still alive in its memory log, and a Play or Skirmish that does not reach a game tick
# each fail the test.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# The menu's layout for a 640 x 480 window centred on an 800 x 600 screen (menu.lua, MenuLayout).
ox=80; oy=60; cx=320
logo="$((ox + cx - 170 + 4)) $((oy + 40 + 36))"
play="$((ox + cx)) $((oy + 200 + 22))"
quit="$((ox + cx)) $((oy + 200 + 120 + 22))"
skirmish="$((ox + cx - 110 + 220 + 20 + 75)) $((oy + 200 + 60 + 22))"
button_edge="$((ox + cx - 110 + 12)) $((oy + 200 + 6))"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
# \$1: the button to click (play, skirmish or quit).
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
found=""
for try in \$(seq 1 40); do
    sleep 1
    xwd -root -silent > "$work/shot.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/shot.xwd" $logo)" = "232 140 32" ] || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/shot.xwd" $button_edge)" = "60 70 110" ] || continue
    found=yes
    break
done
if [ -z "\$found" ]; then
    seen=\$("$here/menu_missing.sh" "$work/shot.xwd" $button_edge)
    kill -TERM \$pid; wait \$pid
    echo "no menu on the screen (\$seen)"; exit 1
fi
if [ "\$1" = quit ]; then
    xdotool mousemove $quit click 1
    for try in \$(seq 1 150); do kill -0 \$pid 2>/dev/null || break; sleep 0.2; done
    wait \$pid; code=\$?
    echo "exit code after Quit: \$code"
    exit \$code
fi
if [ "\$1" = skirmish ]; then
    xdotool mousemove $skirmish click 1
else
    xdotool mousemove $play click 1
fi
ticked=""
for try in \$(seq 1 150); do
    sleep 0.2
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
done
kill -TERM \$pid
wait \$pid
[ -n "\$ticked" ] || { echo "the game screen did not tick"; exit 1; }
INNER
chmod +x "$work/run.sh"
for button in quit play skirmish; do
    rm -rf "$work/debug"
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" $button
    code=$?
    [ "$code" -eq 0 ] || { echo "menu: $button failed"; exit 1; }
    # A game that ends lists the layers and sprite sets still alive in its memory log.
    if [ "$button" = quit ]; then
        for mark in "start of layer" "end of layer256" "end of TPicSet"; do
            tr -d '\r' < "$(ls "$work"/debug/LOG_*_prmem.txt 2>/dev/null | head -1)" 2>/dev/null |
                grep -qx "$mark" || { echo "menu: no \"$mark\" in the memory log"; exit 1; }
        done
    fi
done
grep -h "First menu frame after" "$work"/debug/LOG_*_times.txt 2>/dev/null | tail -1
echo "menu: ok"
