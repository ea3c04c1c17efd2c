# What the launcher's window tests share; each sources it with the game folder the build made
# (with the launcher in it) as $1. It sets $here (this folder) and $work: a copy of the game
# folder removed when the test ends, in which the launcher and the game keep their settings.
# No sound card, no dialogs, the X server's display.
set -u
game=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work"/
supp=$(cd "$here/../../.." && pwd)/cmake/lsan_system_libraries.supp
export LSAN_OPTIONS="suppressions=\"$supp\""
[ -n "${KELM_GAME_SANITIZED:-}" ] && export ASAN_OPTIONS=detect_leaks=0
export KELM_HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null KELM_NO_DIALOGS=1
unset SDL_VIDEODRIVER
# Runs launch_skip (game_pid.sh) in an X server of its own.
launch_skip_in_x() {
    cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
work="$work"
. "$here/game_pid.sh"
launch_skip
INNER
    chmod +x "$work/run.sh"
    # No reset when the last client leaves: the signal a reset sends xvfb-run can fail its clean-up.
    xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$work/run.sh"
}
