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

. "$(dirname "$0")/start_server.sh"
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
printf '[Main]\nServerName=Digests\nPort=0\n' >"$work/home/test.ini"
start_server "$server" "$work/home" "$work/server.txt" "$work/server.err" -digests ||
    { echo "the server's room did not open: $(cat "$work/server.err")"; exit 1; }
port=$server_port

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
