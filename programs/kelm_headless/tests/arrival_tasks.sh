#!/bin/bash
# The work that starts when a unit reaches the goal of its task, through the runner, in a mission
# of a loose-folder mod on the demo's map (arrival_tasks.src). Each case names the script's line
# and what it must hold:
#   enter       a mechanic ordered into a one-hex manual car walks up to it and steps in: the car's
#               boarding event, the mechanic inside the car and driving it;
#   mount       a noble ordered onto a riderless mastodont walks up to it, the mastodont kneels
#               down (activity 11) and only then does the noble mount it: inside and riding;
#   charge      a nation-2 soldier starts laying the charge (activity 41), lays it 60 phases later,
#               runs 4 hexes from it, and the delayed charge goes off afterwards;
#   dismantle   a nation-2 engineer at the solar plant dismantles it (activity 50, the task kept):
#               its health falls round after round until it is taken down, and the engineer's
#               task ends with it;
#   contaminate a nation-2 scientist contaminates the deposit (activity 47), and the script hears
#               of it 300 ticks later, fifteen rounds of 20 phases.
# Two runs print the same digests and the same log.
#   arrival_tasks.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" arrival "$(cd "$(dirname "$0")" && pwd)/arrival_tasks.src" 450
grep -qx 'script: \["placed",1,1,1,1,1,1,1,1\]' log1.txt || fail "a unit was not placed: $(cat log1.txt)"
field() { # case: the line's fields after its name, comma-separated
    local line
    line=$(grep "^script: \[\"$1\"," log1.txt) || fail "no $1 line: $(cat log1.txt)"
    line=${line#*\",}
    echo "${line%]}"
}
IFS=, read -r at inside driving <<<"$(field enter)"
[ "$at" -gt 0 ] || fail "the mechanic never boarded the car"
[ "$inside" -eq 1 ] && [ "$driving" -eq 1 ] || fail "the mechanic is not driving the car: $(field enter)"
IFS=, read -r kneeling mounted riding rider <<<"$(field mount)"
[ "$kneeling" -gt 0 ] || fail "the mastodont never knelt for the noble: $(field mount)"
[ "$mounted" -gt "$kneeling" ] || fail "the noble did not mount the mastodont after it knelt: $(field mount)"
[ "$riding" -eq 1 ] && [ "$rider" -eq 1 ] || fail "the noble is not riding the mastodont: $(field mount)"
IFS=, read -r started laid gone away <<<"$(field charge)"
[ "$started" -gt 0 ] || fail "the soldier never began laying the charge"
[ "$laid" -eq $((started + 60)) ] || fail "the charge was laid at $laid, not 60 ticks after $started"
[ "$away" -ge 4 ] || fail "the soldier stayed $away hexes from the charge"
[ "$gone" -gt "$laid" ] || fail "the delayed charge did not go off after it was laid: $(field charge)"
IFS=, read -r dismantling gone standing idle <<<"$(field dismantle)"
[ "$dismantling" -gt 0 ] || fail "the engineer never began dismantling: $(field dismantle)"
IFS=, read -r -a health <<<"$(field 'plant health')"
[ "${#health[@]}" -eq 4 ] || fail "the plant's health was not sampled four times: $(field 'plant health')"
for i in 1 2 3; do
    [ "${health[i]}" -lt "${health[i - 1]}" ] || [ "${health[i - 1]}" -eq 0 ] ||
        fail "the plant's health did not fall while it was dismantled: $(field 'plant health')"
done
[ "${health[1]}" -lt 1000 ] || fail "dismantling did not damage the plant: $(field 'plant health')"
[ "$gone" -gt "$dismantling" ] && [ "$standing" -eq 0 ] ||
    fail "the plant was not taken down by dismantling: $(field dismantle)"
[ "$idle" -eq 1 ] || fail "the engineer's task outlived the plant: $(field dismantle)"
IFS=, read -r started contaminated <<<"$(field contaminate)"
[ "$started" -gt 0 ] || fail "the scientist never began contaminating"
[ "$contaminated" -eq $((started + 300)) ] || fail "the deposit was contaminated at $contaminated, not 300 ticks after $started"
echo "boarded at $at; mounted at $mounted; charge laid at $laid; dismantling from $dismantling, the plant down at $gone; contaminated at $contaminated"
