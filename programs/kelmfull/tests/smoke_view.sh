#!/usr/bin/env bash
# The damaged vehicle's smoke on the game screen: "Play" is clicked in the main menu and, once the
# game ticks, screenshots are taken until two in a row show grey puffs above side 1's damaged
# vehicle that moved between them, as the puffs rise and drift (unit_pixels.py smoke). Every wait
# is a bounded loop.
. "$(dirname "$0")/common.sh"
. "$here/play.sh"
cat > "$work/watch.sh" <<'WATCH'
xwd -root -silent > "$work/before.xwd"
for try in $(seq 1 240); do
    sleep 0.5
    xwd -root -silent > "$work/after.xwd" || continue
    if python3 "$here/unit_pixels.py" "$work/before.xwd" $ox $oy smoke "$work/after.xwd" >"$work/judged.txt"; then
        touch "$work/smoke_seen"
        break
    fi
    mv "$work/after.xwd" "$work/before.xwd"
done
WATCH
play_and_watch "$work/watch.sh" || { echo "smoke view: the run failed"; exit 1; }
[ -e "$work/smoke_seen" ] || {
    echo "no smoke rose from the damaged vehicle: $(cat "$work/judged.txt" 2>/dev/null)"; exit 1; }
cat "$work/judged.txt"
echo "smoke view: ok"
