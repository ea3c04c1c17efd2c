#!/usr/bin/env bash
# Starts the game on the offscreen display (Mesa's software OpenGL, no X server) in a folder of
# its own, asks it to quit with the signal (SIGTERM unless given) once it runs its loop, and
# checks that it ends normally and leaves its tick log and, in a logging run, the used-files log.
# A second run with "nologs" must still leave the tick log but no other log.
. "$(dirname "$0")/common.sh"
sig=${3:-TERM}
export SDL_VIDEODRIVER=offscreen

run() {
    "$program" "$@" &
    local pid=$!
    # The main block waits two seconds before the start-up; give it time to reach the loop, and
    # on a loaded machine wait further until the game catches the signal (the caught-signal mask
    # of /proc), so that the signal never meets the default action.
    sleep 3.5
    local bit
    bit=$(( 1 << ($(kill -l "$sig") - 1) ))
    for _ in $(seq 1 120); do
        local caught
        caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || break
        [ -n "$caught" ] && (( 0x$caught & bit )) && break
        sleep 0.5
    done
    kill -"$sig" "$pid"
    wait "$pid"
}

run SKIP LOG
code=$?
if [ "$code" -ne 0 ]; then echo "exit code $code after SIG$sig"; exit 1; fi
[ -f "$work/debug/ticklog.txt" ] || { echo "no ticklog.txt"; exit 1; }
for log in UsedFiles DX; do
    ls "$work"/debug/LOG_*_$log.txt >/dev/null 2>&1 \
        || { echo "logging run wrote no $log log"; ls -la "$work/debug"; exit 1; }
done
[ -d "$work/Error_Logs" ] && { echo "a crash report was written"; cat "$work"/Error_Logs/*; exit 1; }
# The logging run lists the archives the start mounted.
for archive in Data1 Data3 data5 Data2; do
    grep -qi "$archive" "$work"/debug/LOG_*_UsedFiles.txt \
        || { echo "the used-files log does not name $archive"; exit 1; }
done
# The sound system opened its output (SDL's dummy driver).
grep -q "Sound: output open" "$work"/debug/LOG_*_DX.txt \
    || { echo "the sound output was not opened"; cat "$work"/debug/LOG_*_DX.txt; exit 1; }

rm -rf "$work/debug"
run SKIP nologs
code=$?
if [ "$code" -ne 0 ]; then echo "exit code $code after SIGTERM (nologs)"; exit 1; fi
[ -f "$work/debug/ticklog.txt" ] || { echo "no ticklog.txt with nologs"; exit 1; }
others=$(ls "$work/debug" | grep -v '^ticklog.txt$' || true)
[ -z "$others" ] || { echo "nologs wrote: $others"; exit 1; }
echo "quit on signal: ok"
