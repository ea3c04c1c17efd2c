#!/bin/bash
# Orders from a peer that ask a unit with no entrance hex to unload at another (unload_orders.txt:
# the demo's car at a human, a human at the car) are reported and passed over: the game plays on
# to its last tick, as it does without them.
#   peer_unload.sh RUNNER GAME ORDERS WORK
set -u
runner=$1 game=$2 orders=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
"$runner" demo --game "$game" --ticks 40 --orders "$orders" >"$work/out.txt" 2>"$work/err.txt"
rc=$?
[ "$rc" -eq 0 ] || { echo "the game ended with code $rc: $(tail -3 "$work/err.txt")"; exit 1; }
last=$(tail -n 1 "$work/out.txt")
[ "${last%% *}" = 40 ] || { echo "the game stopped before tick 40: $last"; exit 1; }
echo "played on to tick 40"
