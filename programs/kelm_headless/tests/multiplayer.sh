#!/bin/bash
# Two runners play the demo mission as one multiplayer game over loopback: the first hosts on a
# free port, the second joins it, each gives its own orders. Run by CTest:
#   multiplayer.sh RUNNER GAME TICKS HOST_ORDERS GUEST_ORDERS WORK
# The host gives the game's seed, which the joining runner plays too. Both must print the same
# digest lines, tick for tick, and carry out every order of both
# players at the same tick (their order logs are equal and hold each order once), their game-state
# checksums among them.
set -u
runner=$1 game=$2 ticks=$3 host_orders=$4 guest_orders=$5 work=$6
rm -rf "$work"
mkdir -p "$work"
"$runner" demo --game "$game" --ticks "$ticks" --seed 7 --host 2 --port-file "$work/port" \
    --orders "$host_orders" --log "$work/host.log" >"$work/host.txt" 2>"$work/host.err" &
host=$!
"$runner" demo --game "$game" --ticks "$ticks" --join 127.0.0.1 --port-file "$work/port" \
    --orders "$guest_orders" --log "$work/guest.log" >"$work/guest.txt" 2>"$work/guest.err"
guest_rc=$?
if [ "$guest_rc" -ne 0 ]; then
    kill "$host" 2>/dev/null
    wait "$host"
    echo "the joining runner failed ($guest_rc): $(cat "$work/guest.err")"
    exit 1
fi
wait "$host"
host_rc=$?
if [ "$host_rc" -ne 0 ]; then
    echo "the hosting runner failed ($host_rc): $(cat "$work/host.err")"
    exit 1
fi
for side in host guest; do
    lines=$(wc -l <"$work/$side.txt")
    if [ "$lines" -ne "$ticks" ]; then
        echo "the $side printed $lines digest lines instead of $ticks"
        exit 1
    fi
done
if ! cmp -s "$work/host.txt" "$work/guest.txt"; then
    echo "the two runners' digests differ: $(diff "$work/host.txt" "$work/guest.txt" | head -4)"
    exit 1
fi
if ! cmp -s "$work/host.log" "$work/guest.log"; then
    echo "the two runners carried out different orders: $(diff "$work/host.log" "$work/guest.log")"
    exit 1
fi
# Each player sends its game-state checksum at every tick whose number ends in 5 of a score,
# and the two agree on every one: "<tick> >:<checksum tick>,<position>,<checksum>".
checksums=$(grep -c '^[0-9]* >:[0-9]\{6\},000[01],[0-9]\{10\}$' "$work/host.log")
expected=$(( 2 * ((ticks - 6) / 20) ))
if [ "$checksums" -lt "$expected" ]; then
    echo "$checksums checksum orders carried out, not at least $expected: $(grep '>:' "$work/host.log" | head -4)"
    exit 1
fi
if grep -q '^[0-9]* >:' "$work/host.log" && grep '^[0-9]* >:' "$work/host.log" |
    awk -F'[:,]' '{ if ($2 % 20 != 5) bad = 1; if (($2 in sum) && sum[$2] != $4) bad = 1; sum[$2] = $4 } END { exit !bad }'; then
    echo "the players' checksums disagree or come at other ticks: $(grep '>:' "$work/host.log" | head -6)"
    exit 1
fi
# Every order given within the run is carried out once, at the tick it was given before or
# later (the host puts it into the next tick it releases).
while IFS= read -r line; do
    [ -n "$line" ] || continue
    given=${line%% *}
    text=${line#* }
    [ "$given" -lt "$((ticks - 100))" ] || continue
    order=${text#"${text%%[!0-9]*}"}
    count=$(cut -d' ' -f2- "$work/host.log" | grep -cxF -- "$order")
    if [ "$count" -ne 1 ]; then
        echo "the order \"$order\" given at tick $given was carried out $count times"
        exit 1
    fi
    done_at=$(grep -F -- " $order" "$work/host.log" | cut -d' ' -f1)
    if [ "$done_at" -lt "$given" ]; then
        echo "the order \"$order\" given at tick $given ran at tick $done_at"
        exit 1
    fi
done < <(cat "$host_orders" "$guest_orders")
exit 0
