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

# launch_skip starts the launcher of $work with "-launch SKIP" (its errors into launcher.txt)
# and checks that it starts the full game with SKIP and then ends; the game is stopped again.
# It fails with the reason on standard output.
launch_skip() {
    local pid gpid args try
    "$work/kelm" -launch SKIP 2>"$work/launcher.txt" &
    pid=$!
    gpid=$(game_pid) || { echo "the launcher started no game"; kill -TERM $pid 2>/dev/null; return 1; }
    args=$(tr '\0' ' ' < /proc/$gpid/cmdline)
    local failure=""
    [ "$args" = "$work/kelmfull SKIP " ] || failure="the game was started as: $args"
    # The launcher's GUI start runs the scripts' timer that ends it.
    for try in $(seq 1 600); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$failure" ] && kill -0 $pid 2>/dev/null; then
        failure="the launcher did not end after starting the game"
        kill -TERM $pid
    fi
    wait $pid || [ -n "$failure" ] || failure="the launcher ended with $?"
    kill -TERM $gpid
    for try in $(seq 1 300); do kill -0 $gpid 2>/dev/null || break; sleep 0.1; done
    [ -z "$failure" ] || { echo "$failure"; return 1; }
}
