#!/bin/bash
# A custom animation through the runner: a human ordered at tick 300 to play the demo rules' custom
# animation 1 goes another way from the same human ordered to play an animation number the table
# lacks (which plays none), and from no earlier tick than the order's; two runs of each are alike.
#   custom_animation.sh RUNNER GAME ORDERS WORK
. "$(dirname "$0")/common.sh"
# The order's code is byte 164, then the unit list and the animation number.
for n in 0001 0099; do
    { cat "$orders"; printf '300 000300>\xa40001:0007 a_type:%s \n' "$n"; } | sort -n -s -k1,1 >"orders$n.txt"
    for run in 1 2; do
        "$runner" demo --game "$game" --ticks 400 --orders "orders$n.txt" >"run$n.$run.txt" 2>/dev/null ||
            fail "the run with animation $n failed"
    done
    cmp -s "run$n.1.txt" "run$n.2.txt" || fail "two runs with animation $n differ"
done
first=$(cmp "run0001.1.txt" "run0099.1.txt" | sed -n 's/.* line \([0-9]*\)$/\1/p')
[ -n "$first" ] || fail "the custom animation changed nothing"
tick=$(sed -n "${first}p" run0001.1.txt | cut -d' ' -f1)
[ "$tick" -gt 300 ] || fail "the runs part at tick $tick, before the order"
echo "the custom animation's run parts from the other at tick $tick"
