#!/bin/bash
# kelm_headless compiles a mission whose script names the map's areas: each name (in any letter
# case) stands for its area's number, and a word that is no area's name is no area. Run by CTest:
#   area_names.sh RUNNER GAME MISSION_BUILD WORK
set -u
runner=$1 game=$2 built=$3 work=$4
rm -rf "$work"
mission="$work/game/mods/areas/Missions/grp/m"
mkdir -p "$mission"
for f in Data1.qvp data5.qvp; do ln -s "$(realpath "$game/$f")" "$work/game/$f"; done
# The demo mission's map, whose areas are Crossing (1) and Wilds (2), with a script of its own.
for f in description.txt map.bin2 nodes.bin; do cp "$built/$f" "$mission/$f"; done
cat >"$mission/main.src" <<'SRC'
starting
begin
  DebugLog(Crossing);
  DebugLog(WILDS);
  DebugLog(crossing + wilds * 10);
end;
SRC
fail() { echo "$1"; exit 1; }
"$runner" 'grp\m' --game "$work/game" --mod areas --ticks 3 >"$work/out.txt" 2>"$work/err.txt" ||
    fail "the mission that names its areas failed: $(cat "$work/err.txt")"
[ "$(grep '^script: ' "$work/err.txt")" = "$(printf 'script: 1\nscript: 2\nscript: 21')" ] ||
    fail "the areas' names did not give their numbers: $(cat "$work/err.txt")"
# A name of no area is a script identifier of its own, which this script never declared.
sed -i 's/DebugLog(WILDS);/DebugLog(Wild);/' "$mission/main.src"
rm -f "$mission/code.bin"
if "$runner" 'grp\m' --game "$work/game" --mod areas --ticks 3 >"$work/out2.txt" 2>"$work/err2.txt"; then
    fail "a word that names no area compiled: $(cat "$work/err2.txt")"
fi
grep -qi "wild" "$work/err2.txt" || fail "the compile error does not name the word: $(cat "$work/err2.txt")"
exit 0
