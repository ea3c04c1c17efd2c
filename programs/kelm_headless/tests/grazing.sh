#!/bin/bash
# Grazing through the runner, in a mission of a loose-folder mod on the demo's map (grazing.src):
# a wild mastodont left alone on a meadow plays its animations there, and the first that lasts
# long enough to be the grazing one (animation 10, 20 phases) bites the grass two hexes ahead of
# it. The game is saved on the tick before that animation starts and on the tick it ends; between
# the two saves' node files the grass amount (eighths: the whole amount times 8 plus the eighths)
# of the bitten hex's centre node must have fallen by 9 and that of each of its six corners by 3
# (or by as many times that as the mastodont bit). Two runs print the same digests and the same
# log.
#   grazing.sh RUNNER GAME MISSION_BUILD WORK QVPPAK
set -u
here=$(cd "$(dirname "$0")" && pwd) qvppak=$5
. "$here/mod_mission.sh" "$1" "$2" "$3" "$4" grazing "$here/grazing.src" 700
grep -qx 'script: \["mastodont placed",1\]' log1.txt || fail "the mastodont was not placed: $(head -3 log1.txt)"
# The first animation (activity 11) of at least 19 ticks: its first and last tick, hex and facing.
read -r start end x y facing < <(awk -F'[],[]+' '$2 == "\"mastodont\"" {
        if ($4 == 11 && !on) { on = 1; s = $3; sx = $5; sy = $6; sd = $7 }
        else if ($4 != 11 && on) { on = 0; if ($3 - s >= 19) { print s, $3, sx, sy, sd; exit } } }' log1.txt)
[ -n "${end:-}" ] || fail "the mastodont never played a long animation: $(grep -c ',11,' log1.txt) animating ticks"
for at in $((start - 1)) "$end"; do
    "$runner" 't\m' --game "$work/game" --mod grazing --ticks "$at" --save-at "$at" "s$at.qvp" \
        >/dev/null 2>"save$at.txt" || fail "saving at tick $at failed: $(cat "save$at.txt")"
    "$qvppak" -filename "s$at.qvp" -extract -nowait >/dev/null 2>&1
    [ -s "s$at/nodes.bin" ] || fail "the save of tick $at holds no node file"
done
python3 - "s$((start - 1))/nodes.bin" "s$end/nodes.bin" "$x" "$y" "$facing" <<'PY' || exit 1
import struct, sys

# The demo map: 90 hexes a row, 64 rows; hex (x, y) of row y runs from x = (y + 1) // 2. Its
# centre node is (2x - y + 1, x + y + 1) and its corners lie one node step from it; the node file
# holds each node row's nodes from the first to the last one a hex has, row after row.
W, H = 90, 64
CORNERS = ((0, -1), (1, 0), (1, 1), (0, 1), (-1, 0), (-1, -1))
bounds = {}
for hy in range(H):
    for hx in range((hy + 1) // 2, (hy + 1) // 2 + W):
        cx, cy = 2 * hx - hy + 1, hx + hy + 1
        for dx, dy in ((0, 0),) + CORNERS:
            lo, hi = bounds.get(cy + dy, (cx + dx, cx + dx))
            bounds[cy + dy] = (min(lo, cx + dx), max(hi, cx + dx))
first = {}
n = 0
for ny in sorted(bounds):
    first[ny] = n
    n += bounds[ny][1] - bounds[ny][0] + 1

def amounts(path):
    data = open(path, 'rb').read()
    if (len(data) - 18) // 8 != n or struct.unpack_from('<HH', data, 14) != (min(bounds), max(bounds)):
        sys.exit(f"{path}: not the demo map's {n} nodes")
    return lambda nx, ny: (data[18 + 8 * (first[ny] + nx - bounds[ny][0]) + 3] & 15) * 8 + \
        (data[18 + 8 * (first[ny] + nx - bounds[ny][0]) + 4] & 7)

before, after = amounts(sys.argv[1]), amounts(sys.argv[2])
x, y, d = map(int, sys.argv[3:])
# Hex directions: column steps 0, 1, 1, 0, -1, -1 and row steps -1, 0, 1, 1, 0, -1.
bx, by = x + 2 * (0, 1, 1, 0, -1, -1)[d], y + 2 * (-1, 0, 1, 1, 0, -1)[d]
cx, cy = 2 * bx - by + 1, bx + by + 1
fall = before(cx, cy) - after(cx, cy)
if before(cx, cy) < 18 or fall <= 0 or fall % 9:
    sys.exit(f"the centre of hex {bx},{by} ahead of the mastodont at {x},{y} facing {d} went from "
             f"{before(cx, cy)} to {after(cx, cy)} eighths, not down by 9 per bite")
bites = fall // 9
for dx, dy in CORNERS:
    b, a = before(cx + dx, cy + dy), after(cx + dx, cy + dy)
    if b - a != 3 * bites:
        sys.exit(f"a corner of hex {bx},{by} went from {b} to {a} eighths, not down by {3 * bites}")
print(f"the mastodont at {x},{y} facing {d} bit the grass of hex {bx},{by} {bites} time(s)")
PY
echo "the mastodont grazed from tick $start to tick $end"
