#!/bin/bash
# The script variables of the mission's end through the runner, in a mission of a loose-folder mod
# on the demo's map (mission_result.src): mission_result reads as nothing at the start and as the
# pair YouLost set, and a pair written to it reads back whole, also ticks later; end_of_mission
# reads 0 while the mission runs; the medal lists read what AddMedal put in them and what the
# script writes. Two runs print the same digests and the same log.
#   mission_result.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" result "$(cd "$(dirname "$0")" && pwd)/mission_result.src" 12
expect() { grep -qxF "script: $1" log1.txt || fail "the log lacks $1: $(grep '^script:' log1.txt)"; }
expect '["at the start",---,0]'
expect '["medals",[["scout",1]],[["ford",2]]]'
expect '["medals written",[["ford",1]],[]]'
expect '["lost",[-1,"trap"]]'
expect '["written",[10,"written"],0]'
expect '["later",0,[10,"written"]]'
echo "mission result: ok"
