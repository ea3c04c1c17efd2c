#!/usr/bin/env bash
# A tamed tiger takes its tamer's colours on the game screen: in a mod's mission on the demo's
# map (tame_tiger.src) side 1's noble tames the tiger of the north-east while the view stays
# centred on the tiger. Wild, the tiger shows its fur in its skin colour; tamed, it shows side 1's
# blue and none of that fur (unit_pixels.py wild and tamed). The wild picture is one taken before
# tick 300; every wait is a bounded loop.
#   tiger_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
make_mod_mission "$3" tiger "$here/tame_tiger.src" || exit 1
mod=tiger
write_change_watch "wild" "tamed" 1500
play_and_watch "$work/watch.sh" || { echo "tiger view: the run failed"; exit 1; }
[ -e "$work/before_tick" ] || { echo "the wild tiger's fur never showed: $(cat "$work/before.txt" 2>/dev/null)"; exit 1; }
[ "$(cat "$work/before_tick")" -lt 300 ] || {
    echo "the machine was too slow: the first picture of the tiger came at tick $(cat "$work/before_tick")"; exit 1; }
grep -qs '"tiger tamed",1,1' "$work"/debug/LOG_*.txt || { echo "the noble never tamed the tiger"; exit 1; }
[ -e "$work/after_seen" ] || {
    echo "the tamed tiger kept its colours: $(cat "$work/after.txt" 2>/dev/null)"; exit 1; }
cat "$work/before.txt" "$work/after.txt"
echo "tiger view: ok"
