#!/usr/bin/env bash
# The fight's effects on the game screen: "Play" is clicked in the main menu, and as side 2's
# raiders come near side 1's base, its two vehicles fire on them: the laser's cyan beam, the
# rocket launcher's magenta rockets in flight and the orange fireballs where they burst.
# Screenshots are taken, a bounded number, until each of the three has shown in one of them
# (effect_pixels.py).
. "$(dirname "$0")/common.sh"
. "$here/play.sh"
cat > "$work/watch.sh" <<'WATCH'
for try in $(seq 1 200); do
    sleep 0.3
    xwd -root -silent > "$work/shot.xwd" || continue
    python3 "$here/effect_pixels.py" "$work/shot.xwd" $ox $oy >> "$work/seen.txt"
    # Rockets, beams and fireballs each seen once is enough.
    awk '$2 >= 40 { r = 1 } $4 >= 200 { l = 1 } $6 >= 150 { e = 1 } END { exit !(r && l && e) }' \
        "$work/seen.txt" && break
done
WATCH
play_and_watch "$work/watch.sh" || { echo "effects view: the run failed"; exit 1; }
seen="$work/seen.txt"
[ -s "$seen" ] || { echo "no screenshot of the game screen was judged"; exit 1; }
for kind in "2 40 rockets" "4 200 laser beams" "6 150 explosions"; do
    set -- $kind
    awk -v f="$1" -v least="$2" '$f >= least { found = 1 } END { exit !found }' "$seen" || {
        echo "no $3 were drawn in $(wc -l <"$seen") screenshots; the most: $(sort -n -k"$1" "$seen" | tail -1)"
        exit 1
    }
done
echo "effects view: ok, $(wc -l <"$seen") screenshots"
