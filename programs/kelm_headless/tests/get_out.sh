#!/bin/bash
# Getting out of a vehicle through the runner, in a mission of a loose-folder mod on the demo's
# map (get_out.src): at tick 10 a mechanic driving a manual car and a noble riding a mastodont are
# both ordered out. Each case names the script's line and what it must hold:
#   car        the mechanic gets out the tick after the order, stands on the map, and the car
#              has no driver;
#   mastodont  the mastodont kneels down first (animation 11 of 20 phases, begun at its first
#              phase) and kneels (animation 12, 20 phases), and only then lets the noble off, 39
#              ticks after it began; the noble then stands on the map and the mastodont has no
#              rider.
# Two runs print the same digests and the same log.
#   get_out.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" get_out "$(cd "$(dirname "$0")" && pwd)/get_out.src" 100
grep -qx 'script: \["riding",1,1\]' log1.txt || fail "the riders were not put in: $(cat log1.txt)"
line=$(grep '^script: \["car",' log1.txt) || fail "no car line: $(cat log1.txt)"
IFS=, read -r _ car_left inside placed driver <<<"${line%]}"
[ "$car_left" -eq 11 ] || fail "the mechanic got out at tick $car_left, not the tick after the order: $line"
[ "$inside" -eq 0 ] && [ "$placed" -eq 1 ] && [ "$driver" -eq 0 ] || fail "the mechanic is not out: $line"
line=$(grep '^script: \["mastodont",' log1.txt) || fail "no mastodont line: $(cat log1.txt)"
IFS=, read -r _ kneeling left inside placed driver <<<"${line%]}"
[ "$kneeling" -gt 10 ] || fail "the mastodont did not kneel for the noble: $line"
[ "$left" -eq $((kneeling + 39)) ] || fail "the noble got off at $left, not 39 ticks after the mastodont began to kneel at $kneeling"
[ "$inside" -eq 0 ] && [ "$placed" -eq 1 ] && [ "$driver" -eq 0 ] || fail "the noble is not off: $line"
echo "the mechanic got out at tick $car_left; the mastodont knelt from tick $kneeling and let the noble off at $left"
