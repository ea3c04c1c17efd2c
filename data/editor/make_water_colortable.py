#!/usr/bin/env python3
"""Writes "water.colortable", the palette with which the editor's wave editor reduces its picture
of the water and the wave strokes to the water bitmap: 256 entries of blue, green, red and a
reserved byte.

White (no water) becomes 0, the water's blue 1, the eight direction colours of the strokes'
starts the wave starts 2..9 (kinds 0..7, by the direction's rounded x, then y, from -1 up) and
the strokes' red the path value 16 (speed 0). A stroke without direction has the water's blue
and starts no wave. The entries no colour of the picture meets are a near-black grey, far from
all of those.

Usage: make_water_colortable.py <output file>
"""
import sys

# The direction colours (red, green, blue) by the rounded unit vector (x, y).
DIRECTIONS = {
    (-1, -1): (128, 128, 128), (-1, 0): (128, 128, 0), (-1, 1): (255, 0, 255),
    (0, -1): (164, 154, 255), (0, 1): (0, 255, 255),
    (1, -1): (255, 255, 0), (1, 0): (0, 119, 28), (1, 1): (0, 255, 0),
}


def table():
    entries = [(1, 1, 1)] * 256
    entries[0] = (255, 255, 255)
    entries[1] = (0, 0, 255)
    for kind, direction in enumerate(sorted(DIRECTIONS)):
        entries[2 + kind] = DIRECTIONS[direction]
    entries[16] = (255, 0, 0)
    return bytes(b for r, g, b_ in entries for b in (b_, g, r, 0))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(table())


if __name__ == "__main__":
    main()
