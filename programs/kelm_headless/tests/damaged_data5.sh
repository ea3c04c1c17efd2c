#!/bin/bash
# A game folder whose data5.qvp is cut short: the runner refuses it with its reason and the
# exit code 2, and ends cleanly (no crash while the program's archives are closed at exit).
#   damaged_data5.sh RUNNER GAME WORK
set -u
runner=$1 game=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cp "$game/Data1.qvp" "$work/"
size=$(stat -c %s "$game/data5.qvp")
head -c $((size / 2)) "$game/data5.qvp" >"$work/data5.qvp"
"$runner" demo --game "$work" --ticks 1 >"$work/out.txt" 2>"$work/err.txt"
rc=$?
if [ "$rc" -ne 2 ]; then
    echo "exit code $rc, not 2: $(cat "$work/err.txt")"
    exit 1
fi
grep -q "^kelm_headless: " "$work/err.txt" || { echo "no reason given: $(cat "$work/err.txt")"; exit 1; }
echo "refused: $(cat "$work/err.txt")"
