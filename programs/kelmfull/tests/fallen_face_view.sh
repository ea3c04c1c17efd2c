#!/usr/bin/env bash
# A fallen person's portrait turns grey on the game screen: in the demo, side 2's raiders fall on
# side 1's people by the base in the first ticks, and the people's face panel at the bottom left
# (10 pixels in, 74 up, 260 x 64) keeps the cell of one who died, now without a health bar,
# showing the portrait in grey: a box of the smallest portrait's size whose pixels have no colour
# and at least 7 shades over 40 levels of light, not the flat dark of an empty cell nor the
# coloured faces of the living. Screenshots are taken, in a bounded loop, from tick 100 until one
# shows such a portrait or the game has ticked 1500 times.
. "$(dirname "$0")/common.sh"
. "$here/play.sh"
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
for try in $(seq 1 1200); do [ "$(ticks)" -ge 100 ] && break; sleep 0.1; done
for try in $(seq 1 2400); do
    [ "$(ticks)" -ge 1500 ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
    xwd -root -silent > "$work/shot.xwd" 2>/dev/null || continue
    if python3 - "$here" "$work/shot.xwd" $ox $oy >"$work/judged.txt" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from xwd_region import read
shot, ox, oy = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
x0, y0, w, h = ox + 10, oy + 480 - 74, 260, 64
rows = read(shot, x0, y0, w, h)
grey = [[max(p) - min(p) <= 8 for p in r] for r in rows]
# The smallest portrait the panel draws, 16 x 20 pixels, holds a 14 x 18 box of the picture.
cw, ch = 14, 18
for y in range(h - ch + 1):
    for x in range(w - cw + 1):
        if not (grey[y][x] and grey[y + ch - 1][x + cw - 1]):
            continue
        box = [(xx, yy) for yy in range(y, y + ch) for xx in range(x, x + cw)]
        if sum(grey[yy][xx] for xx, yy in box) * 100 < len(box) * 98:
            continue
        levels = {sum(rows[yy][xx]) // 3 for xx, yy in box}
        if len(levels) >= 7 and max(levels) - min(levels) >= 40:
            print(f"a grey portrait at {x0 + x}, {y0 + y}: {len(levels)} shades from {min(levels)} to {max(levels)}")
            sys.exit(0)
print("no grey portrait in the face panel")
sys.exit(1)
PY
    then
        touch "$work/grey_seen"
        break
    fi
done
WATCH
play_and_watch "$work/watch.sh" || { echo "fallen face: the run failed"; exit 1; }
[ -e "$work/grey_seen" ] || { echo "no fallen person's portrait turned grey: $(cat "$work/judged.txt" 2>/dev/null)"; exit 1; }
cat "$work/judged.txt"
echo "fallen face view: ok"
