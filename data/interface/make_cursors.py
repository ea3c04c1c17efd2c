#!/usr/bin/env python3
# Writes the demo mouse cursors: PNG images of 64 x 64 pixels with alpha (the game reads a
# cursor as 32-bit colour), the hot spot 17 pixels from the left and top edges.
#   make_cursors.py <arrow|wait|dead> <out.png>
import os
import struct
import sys
import zlib

SIZE, HOT = 64, 17
kind, out = sys.argv[1], sys.argv[2]


def arrow(x, y):
    # A white arrow with a black edge, its tip on the hot spot.
    dx, dy = x - HOT, y - HOT
    inside = lambda dx, dy: 0 <= dx and 0 <= dy <= 20 and dx <= dy * 0.6 + 0.5 or (
        0 <= dx <= 3 + (dy - 14) * 0.5 and 14 <= dy <= 26 and dx >= (dy - 14) * 0.5)
    if inside(dx, dy):
        edge = not all(inside(dx + a, dy + b) for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return (0, 0, 0, 255) if edge else (255, 255, 255, 255)
    return None


def wait(x, y):
    # An hourglass below and right of the hot spot.
    dx, dy = x - HOT, y - HOT
    if not (0 <= dy <= 18 and 0 <= dx <= 12):
        return None
    half = abs(9 - dy) * 6 // 9
    if dy in (0, 18):
        return (0, 0, 0, 255)
    if abs(dx - 6) <= half:
        sand = (dy > 9 and abs(dx - 6) <= half - 1) or (dy < 5 and abs(dx - 6) <= half - 1)
        return (200, 160, 60, 255) if sand else (255, 255, 255, 255)
    return None


def dead(x, y):
    # A red cross centred on the hot spot.
    dx, dy = x - HOT, y - HOT
    if max(abs(dx), abs(dy)) > 8:
        return None
    if abs(dx - dy) <= 1 or abs(dx + dy) <= 1:
        return (220, 40, 40, 255)
    return None


shape = {"arrow": arrow, "wait": wait, "dead": dead}[kind]
rows = bytearray()
for y in range(SIZE):
    rows.append(0)
    for x in range(SIZE):
        rows += bytes(shape(x, y) or (0, 0, 0, 0))


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


with open(out + ".part", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n")
    f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
    f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
    f.write(chunk(b"IEND", b""))
os.replace(out + ".part", out)
