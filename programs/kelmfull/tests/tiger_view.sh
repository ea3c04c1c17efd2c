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
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
for try in $(seq 1 240); do
    sleep 0.5
    xwd -root -silent > "$work/wild.xwd" 2>/dev/null || continue
    if python3 "$here/unit_pixels.py" "$work/wild.xwd" $ox $oy wild >"$work/wild.txt"; then
        ticks > "$work/wild_tick"
        break
    fi
done
[ -e "$work/wild_tick" ] || exit 0
# The script's log is written out when the game ends, so the pictures are judged until the tiger
# shows tamed or the game has ticked 1500 times.
for try in $(seq 1 2400); do
    sleep 0.5
    [ "$(ticks)" -ge 1500 ] && break
    kill -0 $pid 2>/dev/null || break
    xwd -root -silent > "$work/shot.xwd" 2>/dev/null || continue
    if python3 "$here/unit_pixels.py" "$work/shot.xwd" $ox $oy tamed >"$work/tamed.txt"; then
        touch "$work/tamed_seen"
        break
    fi
done
WATCH
play_and_watch "$work/watch.sh" || { echo "tiger view: the run failed"; exit 1; }
[ -e "$work/wild_tick" ] || { echo "the wild tiger's fur never showed: $(cat "$work/wild.txt" 2>/dev/null)"; exit 1; }
[ "$(cat "$work/wild_tick")" -lt 300 ] || {
    echo "the machine was too slow: the first picture of the tiger came at tick $(cat "$work/wild_tick")"; exit 1; }
grep -qs '"tiger tamed",1,1' "$work"/debug/LOG_*.txt || { echo "the noble never tamed the tiger"; exit 1; }
[ -e "$work/tamed_seen" ] || {
    echo "the tamed tiger kept its colours: $(cat "$work/tamed.txt" 2>/dev/null)"; exit 1; }
cat "$work/wild.txt" "$work/tamed.txt"
echo "tiger view: ok"
