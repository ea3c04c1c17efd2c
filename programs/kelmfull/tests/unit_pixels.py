# Finds the units' pictures in XWD screenshots of the demo's game screen:
#   unit_pixels.py SHOT OX OY people         the standing people of side 1 show on their hexes
#   unit_pixels.py SHOT OX OY moved LATER    a unit's picture moved between the two screenshots
# A unit's picture is found by its side colour (side 1 wears blue; the ground is green and
# brown). Hex (x, y) lies at map pixel (28 x - 14 y, 18 y) less its height, and the view starts
# at the map's origin, so it shows at (OX + 28 x - 14 y, OY + 18 y - height) on the screen. The
# exit code is 0 when the check holds.
import sys

from xwd_region import read

W, H = 640, 480
PEOPLE = [(18, 9), (19, 9), (20, 9), (21, 9)]  # the demo map's people of side 1
EMPTY = [(16, 9), (17, 12), (15, 11)]  # meadow beside them, where nothing stands


def blue(p):
    r, g, b = p
    return b > 100 and b > r + 50 and b > g + 30


def around(rows, x, y):
    """Side-coloured pixels in the box a person's picture covers above its hex."""
    px, py = 28 * x - 14 * y, 18 * y
    n = 0
    for yy in range(max(0, py - 34), min(H, py + 6)):
        for xx in range(max(0, px - 10), min(W, px + 11)):
            n += blue(rows[yy][xx])
    return n


def main():
    shot, ox, oy, what = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    rows = read(shot, ox, oy, W, H)
    if what == "people":
        found = [around(rows, x, y) for x, y in PEOPLE]
        empty = [around(rows, x, y) for x, y in EMPTY]
        print("side-coloured pixels on the people's hexes:", found, "beside them:", empty)
        return 0 if min(found) >= 20 and max(empty) == 0 else 1
    later = read(sys.argv[5], ox, oy, W, H)
    before = {(x, y) for y in range(H) for x in range(W) if blue(rows[y][x])}
    after = {(x, y) for y in range(H) for x in range(W) if blue(later[y][x])}
    gone, new = len(before - after), len(after - before)
    print("side-coloured pixels gone:", gone, "new:", new)
    return 0 if gone >= 30 and new >= 30 else 1


if __name__ == "__main__":
    sys.exit(main())
