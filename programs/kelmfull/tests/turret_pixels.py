# Finds the turret's head and its weapon in an XWD screenshot of the game screen:
#   turret_pixels.py SHOT OX OY
# prints "head X Y weapon N angle A": the head's centre in the window, the number of side-coloured
# pixels round the weapon's mount and the direction they lie in from the mount, in degrees
# clockwise from up (the barrel's way). Exit code 0 when the head is found once and the weapon
# shows: 20 side-coloured pixels at least.
#
# The turret's head (data/sprites/draw_units.py) is a pink dome of 21 x 15 pixels with no side
# colour of its own; the weapon is mounted 2 pixels above the dome's centre, and the demo's
# weapon pictures are a side-coloured mount of 9 x 7 pixels with a barrel 13 pixels long, seen
# squashed: the weapon lies within 15 pixels of its mount to either side, 12 above and 10 below.
# The roof's side-coloured band, 13 pixels below the mount, stays out of that box. Side 1 wears
# blue.
import math
import sys

from xwd_region import connected, read

W, H = 640, 480
MOUNT = (0, -2)
LEFT, RIGHT, UP, DOWN = 15, 15, 12, 10
LEAST = 20


def pink(p):
    r, g, b = p
    return r > g + 80 and b > g + 40 and r > b + 20


def side_coloured(p):
    r, g, b = p
    return b > 60 and b > r + 30 and b > g + 20


def head(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
    return 17 <= w <= 23 and 11 <= h <= 17 and len(points) >= 60


def main():
    rows = read(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), W, H)
    heads = [p for p in connected(rows, pink) if head(p)]
    if len(heads) != 1:
        print("the turret's head is not found once:", len(heads))
        return 1
    xs = [p[0] for p in heads[0]]
    ys = [p[1] for p in heads[0]]
    cx, cy = (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
    mx, my = cx + MOUNT[0], cy + MOUNT[1]
    near = [(x, y) for y in range(max(0, my - UP), min(H, my + DOWN + 1))
            for x in range(max(0, mx - LEFT), min(W, mx + RIGHT + 1))
            if side_coloured(rows[y][x])]
    angle = -1
    if near:
        dx = sum(x - mx for x, _ in near) / len(near)
        dy = sum(y - my for _, y in near) / len(near)
        angle = round(math.degrees(math.atan2(dx, -dy))) % 360
    print(f"head {cx} {cy} weapon {len(near)} angle {angle}")
    return 0 if len(near) >= LEAST else 1


if __name__ == "__main__":
    sys.exit(main())
