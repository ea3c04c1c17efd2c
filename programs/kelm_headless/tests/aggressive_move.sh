#!/bin/bash
# An aggressive move through the runner, in a mission of a loose-folder mod on the demo's map
# (aggressive_move.src): side 3's soldier, sent from hex (36, 22) to hex (44, 22) with no enemy in
# sight, finds nothing to fight and walks there: by tick 100 he is on his way, and when his task is
# done he stands on (44, 22). Two runs print the same digests and the same log.
#   aggressive_move.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" aggressive_move "$(cd "$(dirname "$0")" && pwd)/aggressive_move.src" 600
grep -qx 'script: \["placed",1,\[\]\]' log1.txt || fail "the soldier was not placed: $(cat log1.txt)"
x_at() { sed -n "s/^script: \[\"at\",$1,\([0-9]*\),.*/\1/p" log1.txt; }
[ "$(x_at 100)" -gt 36 ] && [ "$(x_at 100)" -lt 44 ] ||
    fail "the soldier is not on his way at tick 100: $(grep '"at",100,' log1.txt)"
# The first note without a task is the arrival; an idle soldier may stroll off later.
done=$(grep -m1 '^script: \["at",[0-9]*,[0-9]*,[0-9]*,\[\]\]' log1.txt) ||
    fail "the soldier never finished his move: $(grep '"at",' log1.txt | tail -3)"
grep -qx 'script: \["at",[0-9]*,44,22,\[\]\]' <<<"$done" || fail "the move ended elsewhere: $done"
echo "arrived: $done"
