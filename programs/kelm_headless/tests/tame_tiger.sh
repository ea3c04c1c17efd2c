#!/bin/bash
# Taming through the runner, in a mission of a loose-folder mod on the demo's map
# (tame_tiger.src): a noble of side 1 whose task is to tame the demo's tiger, four hexes away,
# starts taming it (activity 35, the task kept) and wins it: the mission hears of the tiger tamed
# by that noble, and the tiger keeps its side (0). Two runs print the same digests and the same
# log.
#   tame_tiger.sh RUNNER GAME MISSION_BUILD WORK [TICKS]
set -u
runner=$1 game=$2 built=$3 work=$4 ticks=${5:-600}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
m="$work/game/mods/taming/Missions/t/m"
mkdir -p "$m"
for f in Data1.qvp data5.qvp; do ln -s "$(realpath "$game/$f")" "$work/game/$f"; done
for f in description.txt map.bin2 nodes.bin; do cp "$built/$f" "$m/$f"; done
cp "$here/tame_tiger.src" "$m/main.src"
cd "$work" || exit 1
fail() { echo "$1"; exit 1; }
for run in 1 2; do
    "$runner" 't\m' --game "$work/game" --mod taming --ticks "$ticks" >"run$run.txt" 2>"log$run.txt" ||
        fail "run $run failed: $(cat "log$run.txt")"
done
cmp -s run1.txt run2.txt && cmp -s log1.txt log2.txt || fail "two runs differ"
grep -qx 'script: \["noble placed",1\]' log1.txt || fail "the noble was not placed: $(cat log1.txt)"
grep -qx 'script: \["taming",35,1\]' log1.txt || fail "the noble is not taming: $(cat log1.txt)"
line=$(grep '^script: \["tiger tamed",' log1.txt) || fail "the tiger was not tamed: $(cat log1.txt)"
IFS=, read -r _ tiger tamer side at <<<"${line%]}"
[ "$tiger" -eq 1 ] && [ "$tamer" -eq 1 ] || fail "another animal or tamer: $line"
[ "$side" -eq 0 ] || fail "the tamed tiger changed sides: $line"
echo "the noble tamed the tiger at tick $at"
