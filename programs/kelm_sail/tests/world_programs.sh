#!/bin/bash
# Runs each world program (world/<name>.src) through kelm_sail against the demo mission's
# headless world: "// ticks: N" on its first line gives the ticks; its output (the script log and
# the orders) must equal <name>.log and its errors <name>.err (no such file: none, exit code 0).
#   world_programs.sh KELM_SAIL GAME_FOLDER WORK_FOLDER
set -u
program=$1 game=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
failed=0
for src in "$here"/world/*.src; do
    name=$(basename "$src" .src)
    ticks=$(head -1 "$src" | tr -dc '0-9')
    "$program" run --world demo --game "$game" --seed 0 --ticks "${ticks:-0}" "$src" \
        >"$work/$name.out" 2>"$work/$name.errout"
    code=$?
    want_code=0
    [ -f "$here/world/$name.err" ] && want_code=1
    if ! diff -u "$here/world/$name.log" "$work/$name.out"; then
        echo "FAIL $name: output differs"; failed=1
    fi
    if [ -f "$here/world/$name.err" ]; then
        diff -u "$here/world/$name.err" "$work/$name.errout" || { echo "FAIL $name: errors differ"; failed=1; }
    elif [ -s "$work/$name.errout" ]; then
        echo "FAIL $name: unexpected errors"; cat "$work/$name.errout"; failed=1
    fi
    [ "$code" = "$want_code" ] || { echo "FAIL $name: exit code $code, wanted $want_code"; failed=1; }
done
exit $failed
