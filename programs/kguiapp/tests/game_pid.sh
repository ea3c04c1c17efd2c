# game_pid prints the process id of the full game started from $work (the program path on its
# command line) once it runs, waiting a bounded time; it fails when none comes.
game_pid() {
    local try p
    for try in $(seq 1 600); do
        for p in /proc/[0-9]*; do
            if [ "$( { tr '\0' '\n' < "$p/cmdline"; } 2>/dev/null | head -1)" = "$work/kelmfull" ]; then
                echo "${p#/proc/}"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}
