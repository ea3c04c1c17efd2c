#!/bin/bash
# kelm_headless with --mod, as a modder runs it from anywhere: a mission in a group folder of a
# loose-folder mod is compiled into that folder and runs; a mod whose archive is damaged (empty,
# or not an archive) is refused with code 2 and the reason. Run by CTest:
#   mod_runs.sh RUNNER GAME MISSION_BUILD WORK
set -u
runner=$1 game=$2 built=$3 work=$4
rm -rf "$work"
mkdir -p "$work/game/mods/fm/Missions/grp/m" "$work/elsewhere"
for f in Data1.qvp data5.qvp; do ln -s "$(realpath "$game/$f")" "$work/game/$f"; done
# The demo mission's built files without its compiled code: the runner compiles it.
for f in description.txt map.bin2 nodes.bin main.src; do
    cp "$built/$f" "$work/game/mods/fm/Missions/grp/m/$f"
done
cd "$work/elsewhere" || exit 1
if ! "$runner" 'grp\m' --game "$work/game" --mod fm --ticks 3 >"$work/fm.txt" 2>"$work/fm.err"; then
    echo "the folder mod's mission failed: $(cat "$work/fm.err")"
    exit 1
fi
[ "$(wc -l <"$work/fm.txt")" -eq 3 ] || { echo "not 3 digest lines: $(cat "$work/fm.txt")"; exit 1; }
for f in code.bin output.txt output.txt_lines.txt; do
    [ -f "$work/game/mods/fm/Missions/grp/m/$f" ] || { echo "no $f in the mod's mission folder"; exit 1; }
done
[ -z "$(ls "$work/elsewhere")" ] || { echo "wrote into the starting folder: $(ls "$work/elsewhere")"; exit 1; }

for body in empty garbage; do
    mkdir -p "$work/game/mods/bad"
    if [ "$body" = empty ]; then : >"$work/game/mods/bad/mod.qvp"; else
        head -c 300 /dev/zero | tr '\0' 'q' >"$work/game/mods/bad/mod.qvp"; fi
    "$runner" demo --game "$work/game" --mod bad --ticks 3 >"$work/bad.txt" 2>"$work/bad.err"
    rc=$?
    if [ "$rc" -ne 2 ]; then
        echo "a damaged ($body) mod archive gave code $rc: $(cat "$work/bad.err")"
        exit 1
    fi
    grep -q "Mod refused (.*): bad" "$work/bad.err" || { echo "no reason: $(cat "$work/bad.err")"; exit 1; }
    [ ! -s "$work/bad.txt" ] || { echo "ran ticks with a damaged mod"; exit 1; }
done
exit 0
