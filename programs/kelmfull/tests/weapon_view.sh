#!/usr/bin/env bash
# A vehicle's weapon wears its side's colour on the game screen: in a mod's mission on the demo's
# map (weapon.src) side 1 drives two cars of one chassis side by side, one with a machine gun and
# one without. The armed car shows shades of side 1's blue that the bare one does not: its
# weapon's mount and barrel (unit_pixels.py weapon). A weapon picture whose own colours sat in
# the side ramp drew them in that ramp's darkest shades, almost black. On both cars the driver's
# head shows its skin (unit_pixels.py heads), where a head whose own colours sat in the ramps
# the game fills from its colour list came out almost black. Every wait is a bounded loop.
#   weapon_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
make_mod_mission "$3" weapon "$here/weapon.src" || exit 1
mod=weapon
cat > "$work/watch.sh" <<'WATCH'
for try in $(seq 1 240); do
    sleep 0.5
    xwd -root -silent > "$work/shot.xwd" 2>/dev/null || continue
    if python3 "$here/unit_pixels.py" "$work/shot.xwd" $ox $oy weapon 20 20 17 20 >"$work/shot.txt" &&
        python3 "$here/unit_pixels.py" "$work/shot.xwd" $ox $oy heads 20 20 17 20 >>"$work/shot.txt"; then
        touch "$work/seen"
        break
    fi
    kill -0 $pid 2>/dev/null || break
done
WATCH
play_and_watch "$work/watch.sh" || { echo "weapon view: the run failed"; exit 1; }
grep -qs '"cars",1,1' "$work"/debug/LOG_*.txt || { echo "the cars were not both driven"; exit 1; }
[ -e "$work/seen" ] || {
    echo "the armed car's weapon never showed in side 1's colour, or a driver's head in its skin: $(cat "$work/shot.txt" 2>/dev/null)"; exit 1; }
cat "$work/shot.txt"
echo "weapon view: ok"
