# What the game's run tests share; each sources it with its own arguments. $1 is the program and
# $2 the game folder the build packed. It sets $program, $game, $here (this folder) and $work: a
# copy of the game folder removed when the test ends, in which the game keeps its settings and
# data. Leaks inside system libraries (the OpenGL driver, D-Bus) are not ours: the sanitizers get
# the suppressions, quoted, since they split their options at blanks. No sound card, no dialogs.
# The video driver is each test's own choice.
set -u
program=$1
game=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work"/
supp=$(cd "$here/../../.." && pwd)/cmake/lsan_system_libraries.supp
export LSAN_OPTIONS="suppressions=\"$supp\""
export KELM_HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy KELM_NO_DIALOGS=1
# A sanitized build runs the game without leak checks (KELM_GAME_SANITIZED, set by the build):
# LeakSanitizer's tracer can crash at exit on the OpenGL driver's threads.
[ -n "${KELM_GAME_SANITIZED:-}" ] && export ASAN_OPTIONS=detect_leaks=0

# Prints the start of a run script: the game in a W x H window whose top left corner is (OX, OY)
# on the screen, its standard error in $work/stderr.txt and its process id in $pid; the main
# menu's Play clicked once the menu shows (menu.lua's layout), then the wait for the game
# screen's first tick, which ends the run when it never comes.
#   play_prelude W H OX OY
play_prelude() {
    local w=$1 h=$2 ox=$3 oy=$4
    local cx=$((ox + w / 2))
    cat <<PRELUDE
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES $w $h 2>"$work/stderr.txt" &
pid=\$!
for try in \$(seq 1 40); do
    sleep 1
    xwd -root -silent > "$work/menu.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((cx - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && break
done
xdotool mousemove $cx $((oy + 200 + 22)) click 1
ticked=""
for try in \$(seq 1 40); do
    sleep 1
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
done
[ -n "\$ticked" ] || { kill -TERM \$pid; wait \$pid; echo "the game screen did not tick"; exit 1; }
PRELUDE
}
