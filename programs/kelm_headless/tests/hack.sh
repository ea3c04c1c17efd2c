#!/bin/bash
# A hack through the runner, in a mission of a loose-folder mod on the demo's map (hack.src): a
# scientist of side 1, whose side knows the virus, sent to a computer-driven car of side 3 starts
# to hack it (activity 44) from the next hex and takes it once the hack's effort, 10 a round of
# 10 phases, reaches the demo's HackDelay of 150 at the full percentage: the mission hears of the
# car captured from side 3 by that scientist under its new number, the car is side 1's, and the
# scientist's task is done. Two runs print the same digests and the same log.
#   hack.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" hack "$(cd "$(dirname "$0")" && pwd)/hack.src" 600
grep -qx 'script: \["placed",1,1,3\]' log1.txt || fail "the car or the scientist was not placed: $(cat log1.txt)"
line=$(grep '^script: \["hack",' log1.txt) || fail "no hack line: $(cat log1.txt)"
line=${line#*\",}
IFS=, read -r started at side done numbered hacker from <<<"${line%]}"
[ "$started" -gt 0 ] || fail "the scientist never began the hack: $line"
[ "$at" -gt "$started" ] || fail "the car was not captured after the hack began: $line"
# Fifteen rounds of ten phases reach 150.
[ $((at - started)) -ge 145 ] || fail "the hack took $((at - started)) ticks, short of its 15 rounds: $line"
[ "$numbered" -eq 1 ] && [ "$hacker" -eq 1 ] && [ "$from" -eq 3 ] ||
    fail "the capture event names another car, hacker or side: $line"
[ "$side" -eq 1 ] || fail "the hacked car is side $side's: $line"
[ "$done" -eq 1 ] || fail "the scientist's task outlived the hack: $line"
echo "hack begun at $started, the car taken at $at"
