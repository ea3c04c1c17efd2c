#!/bin/bash
# kelm_headless with --mod, as a modder runs it from anywhere: a mission in a group folder of a
# loose-folder mod is compiled into that folder and runs; a mod whose archive is damaged (empty,
# or not an archive) is refused with code 2 and the reason; a multiplayer game of a mod is joined
# with that mod only. Run by CTest:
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

# A multiplayer game of the demo mod's archive: a joiner without the mod is turned away, one with
# it plays the host's game.
mkdir -p "$work/game/mods/demo"
ln -s "$(realpath "$game/mods/demo/mod.qvp")" "$work/game/mods/demo/mod.qvp"
ln -s "$(realpath "$game/mods/demo.ini")" "$work/game/mods/demo.ini"
"$runner" demo --game "$work/game" --mod demo --ticks 3 --seed 5 --host 2 \
    --port-file "$work/port" >"$work/host.txt" 2>"$work/host.err" &
host=$!
"$runner" demo --game "$work/game" --ticks 3 --join 127.0.0.1 --port-file "$work/port" \
    >"$work/plain.txt" 2>"$work/plain.err"
rc=$?
if [ "$rc" -ne 2 ] || ! grep -q "cannot join 127.0.0.1" "$work/plain.err"; then
    kill "$host" 2>/dev/null
    wait "$host"
    echo "a joiner without the host's mod gave code $rc: $(cat "$work/plain.err")"
    exit 1
fi
if ! "$runner" demo --game "$work/game" --mod demo --ticks 3 --join 127.0.0.1 \
    --port-file "$work/port" >"$work/guest.txt" 2>"$work/guest.err"; then
    kill "$host" 2>/dev/null
    wait "$host"
    echo "a joiner with the host's mod failed: $(cat "$work/guest.err")"
    exit 1
fi
wait "$host" || { echo "the mod's host failed: $(cat "$work/host.err")"; exit 1; }
[ "$(wc -l <"$work/host.txt")" -eq 3 ] || { echo "the host played $(wc -l <"$work/host.txt") ticks"; exit 1; }
cmp -s "$work/host.txt" "$work/guest.txt" ||
    { echo "the mod's players differ: $(diff "$work/host.txt" "$work/guest.txt")"; exit 1; }
exit 0
