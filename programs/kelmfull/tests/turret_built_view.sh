#!/usr/bin/env bash
# A turret made during the game shows its weapon: in a mod's mission on the demo's map whose laser
# car carries a machine gun instead, so that no unit loaded with the map has the laser, the
# mission's script builds a turret of the demo's laser turret type at its start
# (turret_built.src). The turret takes its type's laser when it is made, and its head shows the
# laser in side 1's colour at the head's mount (turret_pixels.py) while the game goes on: a weapon
# whose pictures or side-coloured palette were never made is missing from the screen or stops the
# game. Every wait is a bounded loop.
#   turret_built_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
unarmed='s/^        CHASSIS 1 COMBINATION 1 3 9$/        CHASSIS 1 COMBINATION 1 3 2/'
make_mod_mission "$3" turret_built "$here/turret_built.src" "$unarmed" || exit 1
grep -q 'COMBINATION [0-9]* [0-9]* 9$' "$work/mission_src/map.txt" &&
    { echo "a unit of the map still carries the laser"; exit 1; }
mod=turret_built
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
for try in $(seq 1 1200); do [ "$(ticks)" -ge 20 ] && break; sleep 0.1; done
for try in $(seq 1 120); do
    kill -0 $pid 2>/dev/null || break
    xwd -root -silent > "$work/shot.xwd" 2>/dev/null || { sleep 0.5; continue; }
    python3 "$here/turret_pixels.py" "$work/shot.xwd" $ox $oy > "$work/shot.txt" && break
    sleep 0.5
done
# The game still runs a while after the weapon was first drawn.
sleep 2
kill -0 $pid 2>/dev/null && touch "$work/running"
WATCH
play_and_watch "$work/watch.sh" || { echo "turret built view: the run failed"; exit 1; }
# A picture drawn without its palette stops the game with an error report.
for report in "$work"/Error_Logs/*.txt; do
    [ -e "$report" ] || continue
    echo "the game stopped: $(tr -d '\r' <"$report" | grep -m1 '^ErrorText')"
    exit 1
done
grep -qs '"raised",1,34,16' "$work"/debug/LOG_*.txt || { echo "the script's turret was not made"; exit 1; }
[ -s "$work/shot.txt" ] || { echo "no screenshot was judged"; exit 1; }
cat "$work/shot.txt"
python3 "$here/turret_pixels.py" "$work/shot.xwd" $ox $oy > /dev/null ||
    { echo "the made turret's head does not show its weapon in side 1's colour: $(cat "$work/shot.txt")"; exit 1; }
[ -e "$work/running" ] || { echo "the game ended while the turret was shown"; exit 1; }
echo "turret built view: ok"
