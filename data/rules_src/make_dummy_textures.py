#!/usr/bin/env python3
"""Writes data/Data1/textures/dummy.dat, the editor's dummy ground masks: a 2-byte header, then
37 masks (16-bit width, 16-bit height, little-endian, then one byte per pixel, 0 or 1): the flat
mask, then steepness 1..6, each with slope directions 0..5. Flat ground is a sparse dot pattern;
a slope is hatched across its direction, the denser the steeper. The output is kept in the tree;
run this only to change the masks on purpose (python3 make_dummy_textures.py)."""

import os
import struct

SIZE = 24
# Hatch line orientation per direction (weights of x and y): rows for north and south, the two
# diagonals for the others.
ORIENT = {0: (0, 1), 1: (1, 1), 2: (1, -1), 3: (0, 1), 4: (1, 1), 5: (1, -1)}


def block(pixels):
    return struct.pack("<HH", SIZE, SIZE) + bytes(pixels)


def flat():
    return [1 if (x % 6 == 0 and y % 6 == 0) or (x % 6 == 3 and y % 6 == 3) else 0
            for y in range(SIZE) for x in range(SIZE)]


def slope(steepness, direction):
    spacing = 8 - steepness
    ax, ay = ORIENT[direction]
    return [1 if (ax * x + ay * y) % spacing == 0 else 0 for y in range(SIZE) for x in range(SIZE)]


out = bytearray(b"DG")
out += block(flat())
for s in range(1, 7):
    for d in range(6):
        out += block(slope(s, d))
target = os.path.join(os.path.dirname(__file__), "..", "Data1", "textures", "dummy.dat")
with open(target, "wb") as f:
    f.write(out)
