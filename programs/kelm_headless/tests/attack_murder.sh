#!/bin/bash
# An attack macro's choice between a felled and a healthy enemy through the runner, in a mission
# of a loose-folder mod on the demo's map (attack_murder.src), run once with mc_murder and once
# with -12. The felled scientist is side 3's first choice of target (rating 0), the healthy one is
# rated by the macro (about 100).
# - mc_murder: the soldier keeps to the felled scientist's rating, so he is the best target: the
#   soldier turns round and shoots him dead while the healthy one still has all his 1000.
# - -12: the rating of an incapacitated enemy is set aside and he scores as any felled person,
#   250 worse than a fit one: the soldier goes for the healthy engineer first and fells him (250
#   or less) while the felled one has lost only what lying on the ground costs him (2 health
#   every twenty-odd ticks, so above 100 left): a single burst would have killed him.
# Two runs of each print the same digests and the same log.
#   attack_murder.sh RUNNER GAME MISSION_BUILD WORK
set -u
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$4"
sed 's/\[mc_no_stop, mc_murder\]/[mc_no_stop, -12]/' "$here/attack_murder.src" >"$4/spare.src"
grep -q 'mc_no_stop, -12' "$4/spare.src" || { echo "no attack options to change in attack_murder.src"; exit 1; }

. "$here/mod_mission.sh" "$1" "$2" "$3" "$4/murder" murder "$here/attack_murder.src" 600
grep -qx 'script: \["placed",1,1,1,1\]' log1.txt || fail "murder: the units were not placed: $(cat log1.txt)"
died=$(grep '^script: \["died",' log1.txt)
grep -qx 'script: \["died","felled",[0-9]*,1000\]' <<<"$died" ||
    fail "murder: the felled scientist was not shot dead before the healthy one was hit: ${died:-no death} $(tail -3 log1.txt)"
echo "murder: $died"

. "$here/mod_mission.sh" "$1" "$2" "$3" "$4/spare" spare "$4/spare.src" 600
grep -qx 'script: \["placed",1,1,1,1\]' log1.txt || fail "spare: the units were not placed: $(cat log1.txt)"
notes=$(grep '^script: \["lives",' log1.txt)
first=$(awk -F'[],[]' '$5 <= 250 {print; exit}' <<<"$notes")
[ -n "$first" ] || fail "spare: the soldier never felled the healthy engineer: $notes"
IFS=, read -r _ at felled standing <<<"${first%]}"
[ "$felled" -gt 100 ] || fail "spare: the felled scientist was shot at before the healthy one fell: $notes"
echo "spare: the healthy engineer felled by tick $at, the felled one at $felled"
