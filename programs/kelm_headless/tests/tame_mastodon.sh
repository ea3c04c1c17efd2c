#!/bin/bash
# A mastodont turns to the human taming it, through the runner, in a mission of a loose-folder mod
# on the demo's map (tame_mastodon.src): the wild mastodont faces direction 0 and its tamer stands
# four hexes west (direction 4). While the tamer wins its trust it turns one step at a time the
# shorter way, to the left: to 5, then to 4, and stays facing the tamer, without leaving its hex,
# until it is tamed. Two runs print the same digests and the same log.
#   tame_mastodon.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" taming "$(cd "$(dirname "$0")" && pwd)/tame_mastodon.src" 600
grep -qx 'script: \["placed",1,1,0\]' log1.txt || fail "the mastodont and the noble were not placed: $(cat log1.txt)"
turns=$(grep '^script: \["\(facing\|tamed\)",' log1.txt | sed 's/^script: \["\([a-z]*\)",\([0-9]*\).*/\1 \2/' | tr '\n' ' ')
[ "$turns" = "facing 5 facing 4 tamed 1 " ] ||
    fail "the mastodont did not turn left to its tamer and stay: $(cat log1.txt)"
[ "$(grep -c '^script: \["facing",[45],44,22,' log1.txt)" -eq 2 ] ||
    fail "the mastodont left its hex while turning: $(cat log1.txt)"
line=$(grep '^script: \["tamed",' log1.txt)
IFS=, read -r _ tamed tamer dir at <<<"${line%]}"
[ "$tamed" -eq 1 ] && [ "$tamer" -eq 1 ] && [ "$dir" -eq 4 ] || fail "tamed by another or facing elsewhere: $line"
echo "the mastodont turned to its tamer and was tamed at tick $at"
