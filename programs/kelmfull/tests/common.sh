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
