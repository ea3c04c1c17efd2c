#!/usr/bin/env bash
# The game screen's commands ask before they act, in an X server of its own (Xvfb, Mesa's software
# OpenGL): "Play" is clicked in the main menu, the demo mission ticks, and Ctrl+F3 (restart) opens
# the interface scripts' question dialog (FROMQV_SHOW_GAMEDIALOG) with the language's question
# "Restart the mission?"; the game's log names the dialog. A command that restarts without asking
# fails the test.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen.
ox=80; oy=60
{
    play_prelude 640 480 $ox $oy
    cat <<INNER
xdotool mousemove $((ox + 320)) $((oy + 240))
asked=""
for try in \$(seq 1 10); do
    xdotool key ctrl+F3
    sleep 2
    grep -qs "Script form [0-9]* opens: FROMQV_SHOW_GAMEDIALOG" "$work"/debug/LOG_*_DX.txt \
        && { asked=yes; break; }
done
kill -TERM \$pid
wait \$pid
[ -n "\$asked" ] || { echo "Ctrl+F3 asked nothing"; exit 1; }
INNER
} > "$work/run.sh"
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" || { echo "questions: the run failed"; exit 1; }
grep -h -m1 "opens: FROMQV_SHOW_GAMEDIALOG" "$work"/debug/LOG_*_DX.txt
echo "questions: ok"
