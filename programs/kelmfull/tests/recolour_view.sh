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
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
for try in $(seq 1 240); do
    sleep 0.5
    xwd -root -silent > "$work/shot.xwd" 2>/dev/null || continue
    if python3 "$here/unit_pixels.py" "$work/shot.xwd" $ox $oy lit 20 20 >"$work/lit.txt"; then
        ticks > "$work/lit_tick"
        break
    fi
done
[ -e "$work/lit_tick" ] || exit 0
# The script's log is written out when the game ends, so the pictures are judged until the car
# has dimmed or the game has ticked 600 times past the order.
for try in $(seq 1 2400); do
    sleep 0.5
    [ "$(ticks)" -ge 800 ] && break
    kill -0 $pid 2>/dev/null || break
    xwd -root -silent > "$work/shot.xwd" 2>/dev/null || continue
    if python3 "$here/unit_pixels.py" "$work/shot.xwd" $ox $oy unlit 20 20 >"$work/unlit.txt"; then
        touch "$work/unlit_seen"
        break
    fi
done
WATCH
play_and_watch "$work/watch.sh" || { echo "recolour view: the run failed"; exit 1; }
[ -e "$work/lit_tick" ] || { echo "the driven car never showed in side 1's colour: $(cat "$work/lit.txt" 2>/dev/null)"; exit 1; }
[ "$(cat "$work/lit_tick")" -lt 200 ] || {
    echo "the machine was too slow: the first picture of the car came at tick $(cat "$work/lit_tick")"; exit 1; }
grep -qs '"left",1,1' "$work"/debug/LOG_*.txt || { echo "the mechanic never left the car"; ls "$work/debug"; exit 1; }
[ -e "$work/unlit_seen" ] || {
    echo "the car left with nobody inside kept its colours: $(cat "$work/unlit.txt" 2>/dev/null)"; exit 1; }
cat "$work/lit.txt" "$work/unlit.txt"
echo "recolour view: ok"
