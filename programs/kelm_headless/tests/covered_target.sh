#!/bin/bash
# An attack on a target in cover through the runner, in a mission of a loose-folder mod on the
# demo's map (covered_target.src): side 3's soldier, ordered from hex (36, 22) to attack a
# scientist who holds his ground at (42, 22) behind a tree on (41, 22), with a second tree three
# hexes out at (39, 21), goes to a hex from which the trees leave him a line of fire and shoots:
# the scientist, still on (42, 22), is hurt by tick 400, and the soldier then stands firing
# (activity 32). A hex four or more hexes out behind the near tree is no place to shoot from,
# the far tree notwithstanding. Two runs print the same digests and the same log.
#   covered_target.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" covered "$(cd "$(dirname "$0")" && pwd)/covered_target.src" 400
# No human fits on a hex with a tree: both trees stand.
grep -qx 'script: \["placed",1,1,0,0\]' log1.txt || fail "the units or the trees are not there: $(cat log1.txt)"
hit=$(grep -m1 '^script: \["at",[0-9]*,[0-9]*,[0-9]*,[0-9]*,[0-9]\{1,3\},' log1.txt) ||
    fail "the scientist was never hit: $(grep '"at",' log1.txt | awk 'NR%5==0')"
IFS=, read -r _ at x y activity lives tx ty <<<"${hit%]}"
[ "$tx" -eq 42 ] && [ "$ty" -eq 22 ] || fail "the scientist left his hex: $hit"
firing=$(awk -F'[],[]' -v at="$at" '$3 > at && $6 == 32 {print; exit}' log1.txt)
[ -n "$firing" ] || fail "the soldier does not stand firing after the first hit: $(grep '"at",' log1.txt | tail -5)"
echo "hit by tick $at from ($x, $y): $firing"
