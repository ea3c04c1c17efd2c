# What the driven game runs (the scripts run.sh under xvfb-run) share: each sources it right
# after starting the game as $pid, with $work the game folder of the test. The game's logs as
# text, waiting for a log line and giving up with a reason and the game stopped.
engine() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r'; }
dx() { cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r'; }
# Waits (at most $2 half-seconds) until the command $1 succeeds; fails when the game is gone.
wait_for() {
    for try in $(seq 1 "$2"); do
        eval "$1" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}
# A test may define on_give_up to print what explains the failure.
give_up() {
    echo "$1"
    declare -F on_give_up >/dev/null && on_give_up
    kill -TERM "$pid"
    wait "$pid"
    exit 1
}
