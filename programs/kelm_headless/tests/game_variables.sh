#!/bin/bash
# The built-in variables of the running game through the runner, in a mission of a loose-folder
# mod on the demo's map (game_variables.src): the mission's name, campaign, number and
# difficulty, the viewing side and its hold mode, the placed units (the same list FilterAllUnits
# gives), the profile (the runner has none) and the mod's folder, the catch-up limit, and the
# music and speech switches; a difficulty written is clamped to 1..3, a viewing side written
# reads back, and debug_strings and the switches keep what the script gave them, also ticks later
# and in the game loaded from a save. Two runs print the same digests and the same log.
#   game_variables.sh RUNNER GAME MISSION_BUILD WORK
. "$(dirname "$0")/mod_mission.sh" "$1" "$2" "$3" "$4" variables "$(cd "$(dirname "$0")" && pwd)/game_variables.src" 8
grep -q "is not available" log1.txt && fail "a variable is missing: $(grep 'is not available' log1.txt)"
expect() { grep -qxF "script: $1" "${2:-log1.txt}" || fail "the log lacks $1: $(grep '^script:' "${2:-log1.txt}")"; }
expect '["mission","t\m",0,0,0]'
expect '["viewer",1,1]'
units=$(sed -n 's/^script: \["units",\(\[[0-9,]*\]\),\(\[[0-9,]*\]\)\]$/\1 \2/p' log1.txt)
read -r all filtered <<<"$units"
[ -n "$all" ] && [ "$all" = "$filtered" ] && [ "$all" != "[]" ] ||
    fail "all_units is not the placed units: $(grep '^script: \["units"' log1.txt)"
expect '["profile","","variables"]'
expect '["loop",15,[]]'
expect '["sound",0,0,0,0]'
expect '["written",3,0,["kept",1],1]'
expect '["later",2,1,["kept",1],1,3]'
grep -q '"loaded"' log1.txt && fail "the loaded game's trigger ran in the game that was never saved"
# Saved after tick 6 and loaded: the script's written values come back.
"$runner" 't\m' --game "$work/game" --mod variables --ticks 8 --save-at 6 s6.qvp >saving.txt 2>saving.err ||
    fail "the saving run failed: $(cat saving.err)"
cmp -s run1.txt saving.txt || fail "saving changed the run"
"$runner" 't\m' --game "$work/game" --mod variables --ticks 6 --load s6.qvp >loaded.txt 2>loaded.err ||
    fail "loading failed: $(cat loaded.err)"
grep -q "is not available" loaded.err && fail "a variable is missing: $(grep 'is not available' loaded.err)"
expect '["loaded",1,2,["kept",1],1,1,3]' loaded.err
echo "game variables: ok"
