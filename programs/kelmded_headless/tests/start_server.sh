# Sourced by the tests that run the dedicated server beside other programs:
#   start_server PROGRAM HOME OUT ERR [SWITCHES...]
# starts the server PROGRAM on the game folder HOME with its settings file test.ini (which names
# port 0, so the room listens wherever the system lets it), standard output to OUT and errors to
# ERR, and waits until the server says its room listens. It sets server_pid and server_port; when
# the server ends or stays silent for 60 s it fails, the server stopped and server_pid empty.
start_server() {
    local program=$1 home=$2 out=$3 err=$4
    shift 4
    KELM_HOME="$home" "$program" CUSTOMINI test.ini NOLISTING "$@" >"$out" 2>"$err" &
    server_pid=$!
    server_port=
    for _ in $(seq 600); do
        server_port=$(sed -n 's/^kelmded_headless: listening on port \([0-9]\+\)$/\1/p' "$out" | head -1)
        [ -n "$server_port" ] && return 0
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
    return 1
}
