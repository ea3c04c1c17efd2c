#!/usr/bin/env bash
# The launcher in an X server of its own (Xvfb, Mesa's software OpenGL): once its screen shows,
# the window setting and the demo mod are chosen with the mouse and Play is clicked; the
# launcher ends, and the full game runs with the chosen mod on its command line and the
# launcher's settings in kelm.ini and eset.ini (the resolution the launcher's list holds, not
# the one the file had). Arguments: the game folder the build made (with the launcher in it).
. "$(dirname "$0")/common.sh"
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
# The game logs what it does, skips its logos, and would open at 1024 x 768 by this file.
printf '[General]\nLog=1\nSkip=1\nResolution=1024x768\n' > "$work/eset.ini"
cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
work="$work" here="$here"
. "$here/game_pid.sh"
give_up() { echo "\$1"; [ -n "\${game_pid:-}" ] && kill -TERM "\$game_pid"; kill -TERM "\$pid" 2>/dev/null; exit 1; }
"\$work/kelm" 2>"\$work/launcher.txt" &
pid=\$!
# start.lua's layout on a 1280 x 1024 screen: buttons 300 wide from x 490, rows from y 140,
# 56 apart: Play, Editor, Dedicated server, Language, Resolution, Windowed, Mod, Workshop, Quit.
row() { echo \$((140 + \$1 * 56 + 22)); }
shown=""
for try in \$(seq 1 240); do
    sleep 0.5
    kill -0 \$pid 2>/dev/null || break
    xwd -root -silent > "\$work/screen.xwd" || continue
    [ "\$(python3 "$here/../../kelmfull/tests/xwd_pixel.py" "\$work/screen.xwd" 502 146)" = "60 70 110" ] && { shown=yes; break; }
done
[ -n "\$shown" ] || give_up "the launcher's screen did not show"
# The scripts ran without an error box.
grep -s '\[LUA Error\]' "\$work/launcher.txt" && give_up "the launcher's scripts failed"
xdotool mousemove 640 \$(row 5) click 1
for try in \$(seq 1 100); do
    grep -qs '^Windowed=1' "\$work/kelm.ini" && break
    sleep 0.1
done
grep -qs '^Windowed=1' "\$work/kelm.ini" || give_up "the window setting was not saved"
xdotool mousemove 640 \$(row 6) click 1
sleep 0.5
xdotool mousemove 640 \$(row 0) click 1
# The launcher ends once it has started the game.
for try in \$(seq 1 200); do
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
kill -0 \$pid 2>/dev/null && give_up "the launcher did not end after Play"
wait \$pid || give_up "the launcher ended with \$?"
# The game the launcher started, known by its program path.
game_pid=\$(game_pid) || give_up "the launcher started no game"
args=\$(tr '\0' ' ' < /proc/\$game_pid/cmdline)
[ "\$args" = "\$work/kelmfull mod demo " ] || give_up "the game was started as: \$args"
drawn=""
for try in \$(seq 1 1200); do
    grep -qs "InitDirectDraw: 1280x1024" "\$work"/debug/LOG_*_DX.txt && { drawn=yes; break; }
    kill -0 \$game_pid 2>/dev/null || break
    sleep 0.1
done
[ -n "\$drawn" ] || { cat "\$work"/debug/LOG_*_DX.txt 2>/dev/null | head -20; give_up "the game did not open at the launcher's resolution"; }
kill -TERM \$game_pid
for try in \$(seq 1 300); do kill -0 \$game_pid 2>/dev/null || break; sleep 0.1; done
grep -q '^Resolution=1280x1024' "\$work/eset.ini" || give_up "eset.ini holds no launcher resolution"
grep -q '^Log=1' "\$work/eset.ini" || give_up "eset.ini lost a key the launcher does not use"
exit 0
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$work/run.sh"
