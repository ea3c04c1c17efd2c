#!/bin/bash
# Crates, a vehicle's price and the sides' contacts through the runner, in a mission of a
# loose-folder mod on the demo's map (mission_checks.src): a factory whose base has no cans refuses
# the vehicle ordered, takes no task and pays nothing, and with 50 cans it takes the order and pays
# its 17; a crate falls on a hex of the middle hill only where a human could stand, so the steep
# hexes that get none refuse a human too; sides 1 and 2, who never met, are in contact once side
# 2's raiders fire on side 1's scientist, while sides 1 and 3 still never met. Two runs print the
# same digests and the same log.
#   mission_checks.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" checks "$(cd "$(dirname "$0")" && pwd)/mission_checks.src" 100
[ "$(wc -l <run1.txt)" -eq 100 ] || fail "not 100 digest lines"
expect() { grep -qx "script: $1" log1.txt || fail "the log lacks $1: $(cat log1.txt)"; }
# Refused: no construct task, the base's cans untouched, no vehicle.
expect '\["without cans",\[\],0\]'
# Taken: 17 cans paid from 50.
expect '\["with cans",33\]'
! grep -q '"vehicle constructed"' log1.txt || fail "a vehicle was built in 100 ticks"
line=$(grep '^script: \["crates",' log1.txt) || fail "no crate count: $(cat log1.txt)"
IFS=, read -r _ made refused placed <<<"${line%]}"
[ "$made" -gt 0 ] || fail "no crate fell: $line"
[ "$refused" -gt 0 ] || fail "a crate fell on every hex of the hill, steep ones too: $line"
[ "$placed" -eq 0 ] || fail "$placed hexes without a crate took a human: $line"
# Contact times are the ticks since the pair last met, 100000 for a pair that never met.
expect '\["contact before",100000,0\]'
line=$(grep '^script: \["contact after",' log1.txt) || fail "no contact line: $(cat log1.txt)"
IFS=, read -r _ since never at <<<"${line%]}"
[ "$since" -lt "$at" ] || fail "sides 1 and 2 never met: $line"
[ "$never" -eq 100000 ] || fail "sides 1 and 3 met: $line"
echo "crates on $made hexes, none on $refused where no human stands; sides 1 and 2 met $since ticks before tick $at"
