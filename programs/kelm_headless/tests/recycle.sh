#!/bin/bash
# Recycling through the runner, in the game as shipped: a mission of a loose-folder mod on the
# demo's map (recycle.src) orders a seven-hex car of side 1, its mechanic driving, into the base's
# idle factory. The car comes to stand four hexes out along the factory's axis and drives in
# (activity 51 of 150 phases) while the factory holds still (activity 9); at its last two phases
# it hands itself and its mechanic over: the mechanic is inside the factory, the car off the map
# (activity 59), the factory recycling (activity 52). Once done, the script hears of the recycled
# car with its parts, side and nation; the base gets back the cans at the rules' recycling ratio
# of the car's price, rounded, and at least the oil of the price in full; the mechanic stays in
# the factory. Two runs print the same digests and the same log.
#   recycle.sh RUNNER GAME MISSION_BUILD WORK RULES_FOLDER
set -u
runner=$1 game=$2 built=$3 work=$4 here=$(cd "$(dirname "$0")" && pwd)
ratio=$(sed -n 's/^ *RecycleRatio \([0-9.]*\).*/\1/p' "$5/game.txt")
[ -n "$ratio" ] || { echo "no recycling ratio in the rules"; exit 1; }
. "$here/mod_mission.sh" "$runner" "$game" "$built" "$work/run" recycle "$here/recycle.src" 900
line=$(grep '^script: \["start",' log1.txt) || fail "no start line: $(cat log1.txt)"
IFS=, read -r _ driven cost_cans cost_oil _ _ _ _ <<<"${line//[\[\]]/}"
[ "$driven" -eq 1 ] || fail "the mechanic is not driving the car: $line"
line=$(grep '^script: \["driving",' log1.txt) || fail "the car never drove in: $(cat log1.txt)"
IFS=, read -r _ _ factory_activity facing dx dy <<<"${line%]}"
[ "$factory_activity" -eq 9 ] || fail "the factory does not hold still as the car drives in: $line"
# The factory's axis: the offset (1, 0) turned to its facing.
axis_x=(1 1 0 -1 -1 0) axis_y=(0 1 1 0 -1 -1)
[ "$dx $dy" = "$((4 * axis_x[facing])) $((4 * axis_y[facing]))" ] ||
    fail "the car drives in from $dx $dy, not four hexes along the axis of a factory facing $facing"
grep -qx 'script: \["midway",9,51\]' log1.txt ||
    fail "the factory or the car left off midway: $(grep midway log1.txt)"
line=$(grep '^script: \["handed",' log1.txt) || fail "the car was never handed over: $(cat log1.txt)"
IFS=, read -r _ driving handed factory_activity car_activity <<<"${line%]}"
[ "$driving" -gt 0 ] || fail "the car never drove in: $line"
[ "$handed" -eq $((driving + 148)) ] || fail "handed over at $handed, not at the last two of 150 phases from $driving"
[ "$factory_activity" -eq 52 ] || fail "the factory is not recycling: $line"
[ "$car_activity" -eq 59 ] || fail "the car is not off the map, waiting inside: $line"
line=$(grep '^script: \["recycled",' log1.txt) || fail "the car was never recycled: $(cat log1.txt)"
IFS=, read -r _ factory vehicle weapon engine control chassis nation side at cans oil <<<"${line%]}"
[ "$factory" -eq 1 ] && [ "$vehicle" -eq 1 ] || fail "another factory or vehicle: $line"
[ "$weapon $engine $control $chassis $nation $side" = "2 1 1 3 1 1" ] || fail "the recycled car's parts: $line"
[ "$at" -gt "$handed" ] || fail "recycled before the hand-over: $line"
want=$(awk -v c="$cost_cans" -v r="$ratio" 'BEGIN { printf "%.0f", c * r }')
[ "$cans" -eq "$want" ] || fail "the base got $cans cans back, not $want ($cost_cans at $ratio)"
[ "$oil" -ge "$cost_oil" ] || fail "the base got $oil oil back, less than the $cost_oil of the price"
grep -qx 'script: \["after",0,1\]' log1.txt || fail "the car lives on or the mechanic left the factory: $(cat log1.txt)"
echo "driven in at $driving, handed over at $handed, recycled at $at: $cans cans and $oil oil back"
