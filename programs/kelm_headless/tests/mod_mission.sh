# What the runner's mission checks on the demo's map share: sourced with RUNNER GAME MISSION_BUILD
# WORK MOD SOURCE TICKS, it makes a loose-folder mod MOD in the work folder whose mission t\m is the
# demo's built map with SOURCE as its script, runs it twice for TICKS ticks (run1.txt and log1.txt
# hold the first run's digests and log), fails when a run fails or the two differ, and gives fail,
# which prints its reason and ends the test.
set -u
runner=$1 game=$2 built=$3 work=$4
fail() { echo "$1"; exit 1; }
rm -rf "$work"
m="$work/game/mods/$5/Missions/t/m"
mkdir -p "$m"
for f in Data1.qvp data5.qvp; do ln -s "$(realpath "$game/$f")" "$work/game/$f"; done
for f in description.txt map.bin2 nodes.bin; do cp "$built/$f" "$m/$f"; done
cp "$6" "$m/main.src"
cd "$work" || exit 1
for run in 1 2; do
    "$runner" 't\m' --game "$work/game" --mod "$5" --ticks "$7" >"run$run.txt" 2>"log$run.txt" ||
        fail "run $run failed: $(cat "log$run.txt")"
done
cmp -s run1.txt run2.txt && cmp -s log1.txt log2.txt || fail "two runs differ"
