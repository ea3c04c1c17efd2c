#!/bin/bash
# The dedicated server hosts two kelm_headless runners, each giving its own orders, on the demo
# data: the server (started with "-digests") plays the same game as its clients, so the digest it
# prints for every tick equals the line both runners print for that tick, and the game-state
# checksums all three send agree. Run by CTest:
#   headless_clients.sh SERVER RUNNER GAME TICKS ORDERS_1 ORDERS_2 WORK
set -u
server=$1 runner=$2 game=$3 ticks=$4 orders1=$5 orders2=$6 work=$7
rm -rf "$work"
mkdir -p "$work/home"
for archive in Data1.qvp data5.qvp; do
    ln -s "$(realpath "$game/$archive")" "$work/home/$archive"
done

# A port nothing uses now; another one when the server finds it taken after all.
free_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
server_pid=
stop_server() {
    [ -n "$server_pid" ] || return 0
    kill "$server_pid" 2>/dev/null
    wait "$server_pid"
    local rc=$?
    server_pid=
    return $rc
}
trap stop_server EXIT
for attempt in 1 2 3; do
    port=$(free_port)
    printf '[Main]\nServerName=Digests\nPort=%s\n' "$port" >"$work/home/test.ini"
    KELM_HOME="$work/home" "$server" CUSTOMINI test.ini NOLISTING -digests \
        >"$work/server.txt" 2>"$work/server.err" &
    server_pid=$!
    # The banner tells the room is open.
    for _ in $(seq 100); do
        grep -q "^kelmded_headless: port" "$work/server.txt" && break
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "^kelmded_headless: port" "$work/server.txt" && break
    wait "$server_pid"
    server_pid=
    grep -q "port is in use" "$work/server.err" || { echo "the server did not start: $(cat "$work/server.err")"; exit 1; }
done
[ -n "$server_pid" ] || { echo "no free port for the server"; exit 1; }

"$runner" demo --game "$game" --ticks "$ticks" --join "127.0.0.1:$port" --orders "$orders1" \
    --log "$work/c1.log" >"$work/c1.txt" 2>"$work/c1.err" &
c1=$!
"$runner" demo --game "$game" --ticks "$ticks" --join "127.0.0.1:$port" --orders "$orders2" \
    --log "$work/c2.log" >"$work/c2.txt" 2>"$work/c2.err"
c2_rc=$?
wait "$c1"
c1_rc=$?
stop_server
server_rc=$?
for c in 1 2; do
    rc_var=c${c}_rc
    if [ "${!rc_var}" -ne 0 ]; then
        echo "client $c failed (${!rc_var}): $(cat "$work/c$c.err")"
        exit 1
    fi
done
[ "$server_rc" -eq 0 ] || { echo "the server ended with $server_rc: $(cat "$work/server.err")"; exit 1; }

grep -q "^kelmded_headless: game demo.* seed " "$work/server.txt" ||
    { echo "the server played no game: $(cat "$work/server.txt")"; exit 1; }
sed -n 's/^tick //p' "$work/server.txt" | head -n "$ticks" >"$work/server_ticks.txt"
for side in c1 c2 server_ticks; do
    lines=$(wc -l <"$work/$side.txt")
    [ "$lines" -eq "$ticks" ] || { echo "$side has $lines digest lines, not $ticks"; exit 1; }
done
cmp -s "$work/c1.txt" "$work/c2.txt" ||
    { echo "the clients' digests differ: $(diff "$work/c1.txt" "$work/c2.txt" | head -4)"; exit 1; }
cmp -s "$work/server_ticks.txt" "$work/c1.txt" ||
    { echo "the server's digests differ from its clients': $(diff "$work/server_ticks.txt" "$work/c1.txt" | head -4)"; exit 1; }
# The server and both clients send their game-state checksums every 20 ticks, and all agree.
crcs=$(grep '^[0-9]* >:' "$work/c1.log")
for pos in 0000 0001 0002; do
    echo "$crcs" | grep -q "^[0-9]* >:[0-9]\{6\},$pos,[0-9]\{10\}$" ||
        { echo "no checksum order from position $pos: $(echo "$crcs" | head -3)"; exit 1; }
done
echo "$crcs" | awk -F'[:,]' '{ if (($2 in sum) && sum[$2] != $4) bad = 1; sum[$2] = $4 } END { exit bad }' ||
    { echo "the checksums disagree: $(echo "$crcs" | head -6)"; exit 1; }
# Both players' orders were carried out, the same on both clients.
cmp -s "$work/c1.log" "$work/c2.log" || { echo "the clients carried out different orders"; exit 1; }
[ "$(wc -l <"$work/c1.log")" -ge 2 ] || { echo "the orders were not carried out: $(cat "$work/c1.log")"; exit 1; }
exit 0
