# What the game's run tests share; each sources it with its own arguments. $1 is the program and
# $2 the game folder the build packed. It sets $program, $game, $here (this folder) and $work: a
# copy of the game folder removed when the test ends, in which the game keeps its settings and
# data. Leaks inside system libraries (the OpenGL driver, D-Bus) are not ours: the sanitizers get
# the suppressions, quoted, since they split their options at blanks. No sound card, no dialogs.
# The video driver is each test's own choice. Every X server of these tests runs with -noreset:
# one that resets whenever its last client leaves (a look at the screen before the game connects,
# the game as it ends) signals xvfb-run again, and a signal that lands in xvfb-run's clean-up makes
# it fail the run ("problem while cleaning up temporary directory").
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
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null KELM_NO_DIALOGS=1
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
menu=""; edge=""
for try in \$(seq 1 120); do
    sleep 1
    kill -0 \$pid 2>/dev/null || break
    xwd -root -silent > "$work/menu.xwd" || continue
    edge=\$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((cx - 110 + 12)) $((oy + 200 + 6)))
    [ "\$edge" = "60 70 110" ] && { menu=yes; break; }
done
# What the screen showed tells where the game's window or its menu went astray.
if [ -z "\$menu" ]; then
    seen=\$("$here/menu_missing.sh" "$work/menu.xwd" $((cx - 110 + 12)) $((oy + 200 + 6)))
    kill -TERM \$pid; wait \$pid; echo "the menu did not show (\$seen)"; exit 1
fi
xdotool mousemove $cx $((oy + 200 + 22)) click 1
ticked=""
for try in \$(seq 1 600); do
    sleep 0.2
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
done
[ -n "\$ticked" ] || { kill -TERM \$pid; wait \$pid; echo "the game screen did not tick"; exit 1; }
PRELUDE
}

# Prints the shell functions the idle measurements' run scripts use, for a game whose process id
# is in $pid: wait_for_log TEXT FILES TENTHS (true once the text is in one of the files, tried
# every tenth of a second), wait_for_menu, measure_idle (sets $percent, the process's whole
# processor time over five seconds in percent of one core, and $raster, the share of Mesa's
# rasteriser threads in it) and stop_game (ends the game, true when it ended normally).
idle_measure_functions() {
    cat <<'FUNCTIONS'
wait_for_log() {
    local try
    for try in $(seq 1 "$3"); do
        grep -qs "$1" $2 && return 0
        sleep 0.1
    done
    return 1
}
# True once the main menu's Play button shows at (X, Y) of the screen (menu.lua's layout), tried
# for up to 60 seconds, the screen read into FILE, HERE the tests' folder:
#   wait_for_menu X Y FILE HERE
wait_for_menu() {
    local try
    for try in $(seq 1 120); do
        sleep 0.5
        xwd -root -silent > "$3" || continue
        [ "$(python3 "$4/xwd_pixel.py" "$3" "$1" "$2")" = "60 70 110" ] && return 0
    done
    return 1
}
# Processor ticks of the whole process, threads that ended included ($1 = all), or of the
# rasteriser's threads ($1 = raster).
ticks() {
    if [ "$1" = all ]; then awk '{print $14 + $15}' /proc/$pid/stat 2>/dev/null || echo 0; return; fi
    local sum=0 task name
    for task in /proc/$pid/task/*; do
        name=$(cat "$task/comm" 2>/dev/null) || continue
        case "$name" in llvmpipe*) ;; *) continue ;; esac
        sum=$(( sum + $(awk '{print $14 + $15}' "$task/stat" 2>/dev/null || echo 0) ))
    done
    echo $sum
}
# Each live thread's id, name and processor ticks, one thread a line.
thread_ticks() {
    local task
    for task in /proc/$pid/task/*; do
        echo "${task##*/} $(tr ' ' _ < "$task/comm" 2>/dev/null) $(awk '{print $14 + $15}' "$task/stat" 2>/dev/null || echo 0)"
    done
}
measure_idle() {
    local hz a ra t0 b rb t1 before after
    hz=$(getconf CLK_TCK)
    before=$(thread_ticks)
    a=$(ticks all); ra=$(ticks raster); t0=$(date +%s%N)
    sleep 5
    b=$(ticks all); rb=$(ticks raster); t1=$(date +%s%N)
    after=$(thread_ticks)
    percent=$(( (b - a) * 100000000000 / hz / (t1 - t0) ))
    raster=$(( (rb - ra) * 100000000000 / hz / (t1 - t0) ))
    # Where the time went, thread by thread (those that used any).
    echo "$before" | awk -v span=$(( t1 - t0 )) -v hz=$hz 'NR == FNR { was[$1] = $3; next }
        { used = $3 - was[$1]; if (used > 0) printf "  thread %s (%s): %d %%\n", $1, $2, used * 1e11 / hz / span }' - <(echo "$after")
}
stop_game() {
    kill -TERM $pid
    wait $pid
}
# Starts the demo mission from the main menu once it shows: Play (menu.lua's layout, the window
# filling the screen), the pointer then resting in the view clear of its scrolling edges, the
# single game's loading screen, which waits for a key, passed with Return, and the wait for the
# game screen's first tick. On a failure it ends the game and the run with the reason. MENU is
# the file the screen is read into, HERE the tests' folder, LOGS the game's log files (a
# pattern):
#   play_to_first_tick MENU HERE LOGS
play_to_first_tick() {
    local seen try
    wait_for_menu 542 206 "$1" "$2" ||
        { seen=$("$2/menu_missing.sh" "$1" 542 206); stop_game; echo "no menu ($seen)"; exit 1; }
    xdotool mousemove 640 222 click 1
    xdotool mousemove 640 300
    wait_for_log "opens: FROMQV_LOADING_PRESSKEY" "$3" 600 || { stop_game; echo "the mission did not load"; exit 1; }
    for try in $(seq 1 60); do
        grep -qs "(FROMQV_LOADING_PRESSKEY) closed with" $3 && break
        xdotool key Return
        sleep 0.5
    done
    wait_for_log "Game screen: first game tick" "$3" 600 || { stop_game; echo "the game screen did not tick"; exit 1; }
}
FUNCTIONS
}

# Runs the run script $work/run.sh in an X server of its own with an 800 x 600 screen.
run_driven() {
    chmod +x "$work/run.sh"
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh"
}
# After a driven run: sets $log and $dxlog to the game's engine and DX logs; fails when the game
# wrote neither.
driven_logs() {
    log=$(ls "$work"/debug/LOG_*_Engine.txt 2>/dev/null | head -1)
    dxlog=$(ls "$work"/debug/LOG_*_DX.txt 2>/dev/null | head -1)
    [ -n "$log" ] && [ -n "$dxlog" ] || { echo "the game wrote no logs"; return 1; }
}
# Prints the head of a run script: the game in a 640 x 480 window, its process id in $pid, the
# test's game folder in $work and the driven games' helpers (driven.sh).
driven_head() {
    cat <<HEAD
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
work="$work"
. "$here/driven.sh"
HEAD
}

# Writes the start of $work/run.sh (run under Xvfb with GAME WORK HERE): the game starts on a
# see-through desktop in a 640 x 480 window, and the script waits for the pixel (300, 300) to show
# the renderer's clear colour, "58 58 73" in $seen, or for the game to end.
clear_colour_run_head() {
    cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
"$1" SKIP WINDOW CUSTOMRES 640 480 &
pid=$!
seen=""
for try in $(seq 1 120); do
    sleep 1
    kill -0 "$pid" 2>/dev/null || break
    xwd -root -silent > "$2/shot.xwd" || continue
    seen=$(python3 "$3/xwd_pixel.py" "$2/shot.xwd" 300 300)
    [ "$seen" = "58 58 73" ] && break
done
INNER
}
