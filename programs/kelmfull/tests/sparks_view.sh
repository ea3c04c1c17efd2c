#!/usr/bin/env bash
# The mission script's particle cloud on the game screen: "Play" is clicked in the main menu and,
# once the game ticks, screenshots are taken until two in a row show the watch fire's sparks above
# its hex by side 1's base (the demo mission asks for the cloud as it starts; the particle
# handlers' script moves the sparks every game tick) and moved between the two (unit_pixels.py
# sparks). The wait is bounded in game ticks: the fire burns all mission, so its sparks must be
# seen long before the game has ticked 1200 times.
. "$(dirname "$0")/common.sh"
. "$here/play.sh"
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
xwd -root -silent > "$work/before.xwd"
for try in $(seq 1 2400); do
    sleep 0.5
    xwd -root -silent > "$work/after.xwd" || continue
    if python3 "$here/unit_pixels.py" "$work/before.xwd" $ox $oy sparks "$work/after.xwd" >"$work/judged.txt"; then
        touch "$work/sparks_seen"
        break
    fi
    [ "$(ticks)" -ge 1200 ] && break
    kill -0 "$pid" 2>/dev/null || break
    mv "$work/after.xwd" "$work/before.xwd"
done
grep -a "particle\|Particle" "$work"/debug/LOG_*_DX.txt 2>/dev/null | head -5 > "$work/particle_log.txt"
WATCH
play_and_watch "$work/watch.sh" || { echo "sparks view: the run failed"; exit 1; }
[ -e "$work/sparks_seen" ] || {
    echo "no sparks rose over the watch fire: $(cat "$work/judged.txt" 2>/dev/null)"
    cat "$work/particle_log.txt" 2>/dev/null; exit 1; }
cat "$work/judged.txt"
echo "sparks view: ok"
