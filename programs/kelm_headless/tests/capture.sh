#!/bin/bash
# A capture through the runner, in a mission of a loose-folder mod on the demo's map
# (capture.src): an engineer of side 1 sent into an empty laboratory of side 2 that belongs to
# no base starts to capture it (activity 36) and takes it: the mission hears of the lab
# captured from side 2 by that engineer, the lab is side 1's, and the engineer's task is done.
# Two runs print the same digests and the same log.
#   capture.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" capture "$(cd "$(dirname "$0")" && pwd)/capture.src" 400
grep -qx 'script: \["placed",1,1,2\]' log1.txt || fail "the lab or the engineer was not placed: $(cat log1.txt)"
line=$(grep '^script: \["capture",' log1.txt) || fail "no capture line: $(cat log1.txt)"
line=${line#*\",}
IFS=, read -r started at side done lab from engineer <<<"${line%]}"
[ "$started" -gt 0 ] || fail "the engineer never began the capture: $line"
[ "$at" -gt "$started" ] || fail "the lab was not captured after the capture began: $line"
[ "$lab" -eq 1 ] && [ "$from" -eq 2 ] && [ "$engineer" -eq 1 ] ||
    fail "the capture event names another building, side or capturer: $line"
[ "$side" -eq 1 ] || fail "the captured lab is side $side's: $line"
[ "$done" -eq 1 ] || fail "the engineer's task outlived the capture: $line"
echo "capture begun at $started, the lab taken at $at"
