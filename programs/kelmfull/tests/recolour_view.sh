#!/usr/bin/env bash
# A unit that changes hands takes its new colours on the game screen: in a mod's mission on the
# demo's map (recolour.src) side 1's mechanic drives a manual car on the meadow by the base, and
# the car wears side 1's blue. Ordered out at tick 200, the mechanic leaves the car with nobody
# inside, which then wears the blue dimmed to three tenths (unit_pixels.py lit and unlit on the
# car's hex). The first picture is one taken before tick 200; every wait is a bounded loop.
#   recolour_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
make_mod_mission "$3" recolour "$here/recolour.src" || exit 1
mod=recolour
write_change_watch "lit 20 20" "unlit 20 20" 800
play_and_watch "$work/watch.sh" || { echo "recolour view: the run failed"; exit 1; }
[ -e "$work/before_tick" ] || { echo "the driven car never showed in side 1's colour: $(cat "$work/before.txt" 2>/dev/null)"; exit 1; }
[ "$(cat "$work/before_tick")" -lt 200 ] || {
    echo "the machine was too slow: the first picture of the car came at tick $(cat "$work/before_tick")"; exit 1; }
grep -qs '"left",1,1' "$work"/debug/LOG_*.txt || { echo "the mechanic never left the car"; ls "$work/debug"; exit 1; }
[ -e "$work/after_seen" ] || {
    echo "the car left with nobody inside kept its colours: $(cat "$work/after.txt" 2>/dev/null)"; exit 1; }
cat "$work/before.txt" "$work/after.txt"
echo "recolour view: ok"
