#!/bin/bash
# The humans a destroyed building leaves, through the runner: the game's first archive is packed
# again with the solar plant's rules saying that it leaves two humans of class 4 when destroyed,
# and a mission of a loose-folder mod on the demo's map (spawn_on_death.src) destroys side 1's
# plant. Two new humans of side 1 must stand within three hexes (in each coordinate) of the
# plant's hex: scientists of the plant's nation, at full health. Two runs print the same digests
# and the same log.
#   spawn_on_death.sh RUNNER GAME MISSION_BUILD WORK QVPPAK STAGED_DATA1
set -u
runner=$1 game=$2 built=$3 work=$4 here=$(cd "$(dirname "$0")" && pwd)
# The plant's block: the line after its name's gets the rule.
. "$here/rules_game.sh" "$work/rules" "$6" "$5" "$game" buildings.txt '/^    IDENT solar$/a\    SPAWNONDEATH 4 2'
. "$here/mod_mission.sh" "$runner" "$rules_game" "$built" "$work/run" spawn "$here/spawn_on_death.src" 70
grep -qx 'script: \["plant",1,1\]' log1.txt || fail "no plant of nation 1: $(cat log1.txt)"
grep -qx 'script: \["gone",0,1\]' log1.txt || fail "the plant stands or left nobody: $(cat log1.txt)"
spawned=$(grep -c '^script: \["spawned",' log1.txt)
[ "$spawned" -eq 2 ] || fail "$spawned humans were left, not 2: $(cat log1.txt)"
while IFS=, read -r _ class side nation lives dx dy; do
    dy=${dy%]}
    [ "$class" -eq 4 ] && [ "$side" -eq 1 ] && [ "$nation" -eq 1 ] && [ "$lives" -eq 1000 ] ||
        fail "a human left of class $class, side $side, nation $nation, health $lives"
    [ "${dx#-}" -le 3 ] && [ "${dy#-}" -le 3 ] || fail "a human left $dx, $dy hexes from the plant"
done < <(grep '^script: \["spawned",' log1.txt)
echo "the plant left $spawned scientists beside it"
