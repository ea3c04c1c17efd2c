#!/usr/bin/env bash
# The game screen's commands ask before they act, in an X server of its own (Xvfb, Mesa's software
# OpenGL): "Play" is clicked in the main menu, the demo mission ticks, and Ctrl+F3 (restart) puts
# the language's question "Restart the mission?" in the game's message box, which without a person
# to answer goes to standard error. A command that restarts without asking fails the test.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# The menu's layout for a 640 x 480 window centred on an 800 x 600 screen (menu.lua, MenuLayout).
ox=80; oy=60; cx=320
play="$((ox + cx)) $((oy + 200 + 22))"
button_edge="$((ox + cx - 110 + 12)) $((oy + 200 + 6))"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 2>"$work/stderr.txt" &
pid=\$!
for try in \$(seq 1 40); do
    sleep 1
    xwd -root -silent > "$work/shot.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/shot.xwd" $button_edge)" = "60 70 110" ] && break
done
xdotool mousemove $play click 1
ticked=""
for try in \$(seq 1 40); do
    sleep 1
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
done
[ -n "\$ticked" ] || { kill -TERM \$pid; wait \$pid; echo "the game screen did not tick"; exit 1; }
xdotool mousemove $((ox + cx)) $((oy + 240))
asked=""
for try in \$(seq 1 10); do
    xdotool key ctrl+F3
    sleep 2
    grep -qs "Restart the mission?" "$work/stderr.txt" && { asked=yes; break; }
done
kill -TERM \$pid
wait \$pid
[ -n "\$asked" ] || { echo "Ctrl+F3 asked nothing"; exit 1; }
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh" || { echo "questions: the run failed"; exit 1; }
grep -m1 "Restart the mission?" "$work/stderr.txt"
echo "questions: ok"
