#!/usr/bin/env python3
# Writes the main menu's logo mark: a 72 x 72 PNG with alpha, a hexagon ring in the given colour
# around a bar. The game's logo is orange; the demo mod draws its own in green.
#   make_logo.py <red> <green> <blue> <out.png>
import os
import struct
import sys
import zlib

SIZE = 72
red, green, blue = (int(v) for v in sys.argv[1:4])
out = sys.argv[4]


def inside_hexagon(x, y, radius):
    # A flat-topped hexagon around the picture's centre.
    dx, dy = abs(x - SIZE / 2 + 0.5), abs(y - SIZE / 2 + 0.5)
    return dy <= radius * 0.866 and dx + dy * 0.577 <= radius


def pixel(x, y):
    if inside_hexagon(x, y, 34) and not inside_hexagon(x, y, 22):
        return (red, green, blue, 255)
    if abs(x - SIZE / 2 + 0.5) <= 6 and 8 <= y < SIZE - 8:
        return (red, green, blue, 255)
    return (0, 0, 0, 0)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
with open(out, "wb") as f:
    f.write(png)
