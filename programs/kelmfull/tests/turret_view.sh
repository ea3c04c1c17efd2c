#!/usr/bin/env bash
# A turret's weapon on the game screen: in a mod's mission on the demo's map (turret.src) side 1's
# laser turret "tower" stands in base 1, whose solar plant powers it, with the view centred on
# it. The turret's head shows its laser in side 1's colour at the head's mount point
# (turret_pixels.py), and as the powered turret scans for targets and aims at side 2's raiders its
# head and weapon turn: the barrel's direction changes from one screenshot to a later one. Every
# wait is a bounded loop.
#   turret_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
tower='/^END_OF_NEW_UNITS$/i\  UNIT 41\n  BUILDING\n    DEFINITION\n      IDENT tower\n      POS 34 16 0\n      SIDE 1\n      NATION 1\n      HP 1000\n      BUILDING\n        TYPE 10 LEVEL 1 BASE 1\n    END_OF_DEFINITION\n    GAME_STATE\n      TURRET_WEAPON 9\n    END_OF_GAME_STATE'
make_mod_mission "$3" turret "$here/turret.src" "$tower" || exit 1
mod=turret
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
for try in $(seq 1 1200); do [ "$(ticks)" -ge 20 ] && break; sleep 0.1; done
for try in $(seq 1 60); do
    xwd -root -silent > "$work/first.xwd" 2>/dev/null &&
        python3 "$here/turret_pixels.py" "$work/first.xwd" $ox $oy > "$work/first.txt" && break
    sleep 0.5
done
[ -s "$work/first.txt" ] || exit 0
for try in $(seq 1 600); do
    sleep 0.5
    [ "$(ticks)" -ge 1500 ] && break
    kill -0 $pid 2>/dev/null || break
    xwd -root -silent > "$work/later.xwd" 2>/dev/null || continue
    python3 "$here/turret_pixels.py" "$work/later.xwd" $ox $oy > "$work/later.txt" || continue
    # Two steps of 10 degrees apart, the barrel has turned.
    awk -v a="$(awk '{ print $7 }' "$work/first.txt")" '{ d = $7 - a; if (d < 0) d = -d; if (d > 180) d = 360 - d; exit !(d >= 20) }' \
        "$work/later.txt" && { touch "$work/turned"; break; }
done
WATCH
play_and_watch "$work/watch.sh" || { echo "turret view: the run failed"; exit 1; }
# A picture drawn without its palette stops the game with an error report.
for report in "$work"/Error_Logs/*.txt; do
    [ -e "$report" ] || continue
    echo "the game stopped: $(tr -d '\r' <"$report" | grep -m1 '^ErrorText')"
    exit 1
done
grep -qs '"tower",1,34,16' "$work"/debug/LOG_*.txt || { echo "the mission's turret was not placed"; exit 1; }
[ -s "$work/first.txt" ] || { echo "no screenshot was judged"; exit 1; }
cat "$work/first.txt"
python3 "$here/turret_pixels.py" "$work/first.xwd" $ox $oy > /dev/null ||
    { echo "the turret's head does not show its weapon in side 1's colour: $(cat "$work/first.txt")"; exit 1; }
[ -e "$work/turned" ] || { echo "the turret's weapon never turned: last $(cat "$work/later.txt" 2>/dev/null)"; exit 1; }
cat "$work/later.txt"
echo "turret view: ok"
