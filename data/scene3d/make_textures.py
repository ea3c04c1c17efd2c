#!/usr/bin/env python3
# Writes the menu scene's textures as 64 x 64 PNG pictures: "floor" (a grey and teal checker),
# "wall" (brick rows) and "crate" (an orange plank frame).
#   make_textures.py <kind> <out.png>
import struct
import sys
import zlib

SIZE = 64
kind, out = sys.argv[1], sys.argv[2]


def pixel(x, y):
    if kind == "floor":
        return (70, 130, 140) if (x // 16 + y // 16) % 2 else (150, 150, 150)
    if kind == "wall":
        row = y // 8
        joint = y % 8 == 0 or (x + (row % 2) * 16) % 32 == 0
        return (90, 90, 90) if joint else (170, 80, 60)
    frame = x < 8 or y < 8 or x >= SIZE - 8 or y >= SIZE - 8 or abs(x - y) < 5
    return (240, 150, 30) if frame else (180, 110, 40)


def chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
with open(out, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n")
    f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
    f.write(chunk(b"IEND", b""))
