#!/usr/bin/env bash
# A building remembered under the fog on the game screen: in a mod's mission on the demo's map
# (fog_memory.src) side 2's workshop "remembered" stands far from side 1, which sees it through a
# point of sight the mission's script places on it, with the view centred on it; at tick 150 the
# script takes the sight away. Seen, the workshop shows its blue walls in the box about the view's
# centre; under the fog the same pixels show its frozen image, darker than when seen and still
# not the ground's green (the fogged ground is green above blue). Every wait is a bounded loop.
#   fog_memory_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
building='/^END_OF_NEW_UNITS$/i\  UNIT 40\n  BUILDING\n    DEFINITION\n      IDENT remembered\n      POS 60 44 0\n      SIDE 2\n      NATION 3\n      HP 1000\n      BUILDING\n        TYPE 6 LEVEL 1 BASE 0\n    END_OF_DEFINITION\n    GAME_STATE\n    END_OF_GAME_STATE'
make_mod_mission "$3" fogmem "$here/fog_memory.src" "$building" || exit 1
mod=fogmem
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
for try in $(seq 1 1200); do [ "$(ticks)" -ge 30 ] && break; sleep 0.1; done
for try in $(seq 1 20); do xwd -root -silent > "$work/seen.xwd" 2>/dev/null && break; sleep 0.1; done
ticks > "$work/seen_tick"
for try in $(seq 1 2400); do
    [ "$(ticks)" -ge 220 ] && break
    kill -0 $pid 2>/dev/null || exit 0
    sleep 0.1
done
for try in $(seq 1 20); do xwd -root -silent > "$work/fogged.xwd" 2>/dev/null && break; sleep 0.1; done
WATCH
play_and_watch "$work/watch.sh" || { echo "fog memory: the run failed"; exit 1; }
[ -s "$work/seen.xwd" ] && [ -s "$work/fogged.xwd" ] || { echo "the game ended before its pictures were taken"; exit 1; }
[ "$(cat "$work/seen_tick")" -lt 150 ] || {
    echo "the machine was too slow: the seen picture came at tick $(cat "$work/seen_tick")"; exit 1; }
grep -qs '"unseen",150' "$work"/debug/LOG_*.txt || { echo "the script never took the sight away"; exit 1; }
python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from xwd_region import read
# The 200 x 120 box about the centre of the 640 x 480 window at (80, 60).
seen, fogged = (read(p, 80 + 220, 60 + 180, 200, 120) for p in sys.argv[2:4])
walls = [(x, y) for y in range(120) for x in range(200)
         if seen[y][x][2] > seen[y][x][0] + 40 and seen[y][x][2] > seen[y][x][1] + 40]
if len(walls) < 1000:
    sys.exit(f"the seen workshop shows {len(walls)} blue wall pixels about the view centre, not 1000")
kept = sum(1 for x, y in walls
           if sum(fogged[y][x]) < sum(seen[y][x]) and fogged[y][x][2] >= fogged[y][x][1])
print(f"{kept} of the {len(walls)} wall pixels show the remembered workshop under the fog")
if kept * 10 < len(walls) * 9:
    sys.exit("the workshop is not remembered under the fog")
' "$here" "$work/seen.xwd" "$work/fogged.xwd" || exit 1
echo "fog memory view: ok"
