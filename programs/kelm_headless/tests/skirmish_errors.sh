#!/bin/bash
# The demo skirmish as a modder changes it, from a loose-folder mod: a strategy line naming a kind
# of building no position group takes stops the game with the planner's error and code 2 (never a
# crash), and a malformed options list (a script run-time error, whose text the runner does not
# show) leaves the game going on.
# Run by CTest:
#   skirmish_errors.sh RUNNER GAME MISSION_BUILD WORK
set -u
runner=$1 game=$2 built=$3 work=$4
rm -rf "$work"
mkdir -p "$work/game/mods/sk/Missions"
for f in Data1.qvp data5.qvp; do ln -s "$(realpath "$game/$f")" "$work/game/$f"; done
# One mission per case: the skirmish's built map with its script changed; the runner compiles it.
mission() {
    local dir="$work/game/mods/sk/Missions/_skirmish_$1"
    mkdir -p "$dir"
    for f in description.txt map.bin2 nodes.bin; do cp "$built/$f" "$dir/$f"; done
    sed "$2" "$built/main.src" >"$dir/main.src"
    grep -q "$3" "$dir/main.src" || { echo "the change of case $1 did not apply"; exit 1; }
}
mission kind 's/\[mcs_Build, 27, 1\]/[mcs_Build, 38, 1]/' 'mcs_Build, 38'
mission options 's/\[mcs_Parking, parking\]/[mcs_Parking, [1, 2]]/' 'mcs_Parking, \[1, 2\]'

"$runner" _skirmish_kind --game "$work/game" --mod sk --ticks 40 >"$work/kind.txt" 2>"$work/kind.err"
rc=$?
[ "$rc" -eq 2 ] || { echo "an unsupported kind gave code $rc: $(cat "$work/kind.err")"; exit 1; }
grep -q "McSkirmish: Mainlist line 2: Unsupported kind of building." "$work/kind.err" ||
    { echo "no planner error: $(cat "$work/kind.err")"; exit 1; }
# The planner runs on the fifteenth call: the ticks before it were played.
[ "$(wc -l <"$work/kind.txt")" -ge 14 ] || { echo "stopped too early: $(cat "$work/kind.txt")"; exit 1; }

"$runner" _skirmish_options --game "$work/game" --mod sk --ticks 40 >"$work/options.txt" \
    2>"$work/options.err" || { echo "the options case failed: $(cat "$work/options.err")"; exit 1; }
[ "$(wc -l <"$work/options.txt")" -eq 40 ] || { echo "not 40 ticks: $(cat "$work/options.txt")"; exit 1; }
echo "skirmish errors: ok"
