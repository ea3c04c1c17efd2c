#!/usr/bin/env bash
# Starts kelm_luaconsole on the offscreen displays (SDL's and Qt's) in a copy of the game
# folder, asks it to quit with SIGTERM once it runs its loop, and checks that it ends normally
# and that the Lua window stored its notes file on the way out.
. "$(dirname "$0")/../../kelmfull/tests/common.sh"
export SDL_VIDEODRIVER=offscreen QT_QPA_PLATFORM=offscreen
"$program" SKIP &
pid=$!
sleep 3.5
bit=$(( 1 << ($(kill -l TERM) - 1) ))
for _ in $(seq 1 120); do
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || break
    [ -n "$caught" ] && (( 0x$caught & bit )) && break
    sleep 0.5
done
sleep 1
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || { echo "exit code $code after SIGTERM"; exit 1; }
[ -f "$work/luanotes.txt" ] || { echo "the window stored no notes"; ls "$work"; exit 1; }
[ -d "$work/Error_Logs" ] && { echo "a crash report was written"; cat "$work"/Error_Logs/*; exit 1; }
echo "kelm_luaconsole started with its window and quit normally"
