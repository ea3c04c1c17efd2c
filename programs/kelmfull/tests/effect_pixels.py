# Finds the fight's effects in an XWD screenshot of the demo's game screen by their pictures'
# colours, none of which the map, the units or the interface use:
#   effect_pixels.py SHOT OX OY
# prints "rockets R lasers L explosions E", the pixels of the rocket launcher's rockets (their
# magenta bodies), of the laser's beams (cyan) and of the explosions' fireballs (their orange
# rings), in the view above the face panels (the 640 x 400 pixels from OX, OY).
import sys

from xwd_region import read


def kinds(p):
    r, g, b = p
    return (r > 200 and g < 80 and b > 200, r < 40 and g > 220 and b > 220,
            r > 230 and 120 < g < 160 and b < 30)


def main():
    rows = read(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), 640, 400)
    counts = [0, 0, 0]
    for row in rows:
        for p in row:
            for k, hit in enumerate(kinds(p)):
                counts[k] += hit
    print("rockets %d lasers %d explosions %d" % tuple(counts))


if __name__ == "__main__":
    main()
