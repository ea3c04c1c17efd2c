#!/bin/bash
# Taming through the runner, in a mission of a loose-folder mod on the demo's map
# (tame_tiger.src): a noble of side 1 whose task is to tame the demo's tiger, four hexes away,
# starts taming it (activity 35, the task kept) and wins it: the mission hears of the tiger tamed
# by that noble, and the tiger keeps its side (0). Two runs print the same digests and the same
# log.
#   tame_tiger.sh RUNNER GAME MISSION_BUILD WORK [TICKS]
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" taming "$(cd "$(dirname "$0")" && pwd)/tame_tiger.src" "${5:-600}"
grep -qx 'script: \["noble placed",1\]' log1.txt || fail "the noble was not placed: $(cat log1.txt)"
grep -qx 'script: \["taming",35,1\]' log1.txt || fail "the noble is not taming: $(cat log1.txt)"
line=$(grep '^script: \["tiger tamed",' log1.txt) || fail "the tiger was not tamed: $(cat log1.txt)"
IFS=, read -r _ tiger tamer side at <<<"${line%]}"
[ "$tiger" -eq 1 ] && [ "$tamer" -eq 1 ] || fail "another animal or tamer: $line"
[ "$side" -eq 0 ] || fail "the tamed tiger changed sides: $line"
echo "the noble tamed the tiger at tick $at"
