#!/usr/bin/env bash
# The game started without SKIP plays its intro film once over the main menu, in an X server of
# its own: the log tells the film opened and stopped, and the menu then shows (a button's colour
# where the menu puts it). A click skips the film; either way the menu must appear, with no
# second film. Waits are for log lines and pixels in bounded loops.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
ox=80; oy=60; cx=320
button_edge="$((ox + cx - 110 + 12)) $((oy + 200 + 6))"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" LOG WINDOW CUSTOMRES 640 480 2>"$work/stderr.txt" &
pid=\$!
log() { cat "$work"/debug/LOG_*_DX.txt 2>/dev/null; }
opened=""
for try in \$(seq 1 60); do
    sleep 1
    log | grep -q 'Video <videos\\\\intro.ogv> opened as 160 x 120' && { opened=yes; break; }
    log | grep -q 'Video <videos\\\\intro.ogv> does not play' && break
done
[ -n "\$opened" ] || { kill -TERM \$pid; wait \$pid; log | grep Video; echo "the intro did not open"; exit 1; }
# A click skips the film when it still plays.
xdotool mousemove $((ox + 20)) $((oy + 20)) click 1
stopped=""
for try in \$(seq 1 60); do
    log | grep -q 'Video <videos\\\\intro.ogv> stopped' && { stopped=yes; break; }
    sleep 1
done
[ -n "\$stopped" ] || { kill -TERM \$pid; wait \$pid; echo "the intro never stopped"; exit 1; }
menu=""
for try in \$(seq 1 40); do
    sleep 1
    xwd -root -silent > "$work/shot.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/shot.xwd" $button_edge)" = "60 70 110" ] && { menu=yes; break; }
done
[ -n "\$menu" ] || seen=\$("$here/menu_missing.sh" "$work/shot.xwd" $button_edge)
kill -TERM \$pid
wait \$pid
[ -n "\$menu" ] || { echo "no menu after the intro (\$seen)"; exit 1; }
[ "\$(log | grep -c 'Video <videos\\\\intro.ogv> opened')" -eq 1 ] || { echo "the intro played more than once"; exit 1; }
log | grep 'Video <'
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" || { echo "intro: failed"; exit 1; }
echo "intro: ok"
