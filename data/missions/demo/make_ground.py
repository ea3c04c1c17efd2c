#!/usr/bin/env python3
"""Draws the demo mission's painted ground and its ground animation (run by hand after changing
the map; the outputs are kept in the tree and turned into the game's files at build time).

ground.png is the whole ground in sector space (global map pixels shifted by (+56, +96)), a whole
number of 56 x 48 sectors: each pixel takes the colour of the terrain of the hex it lies in (from
map.txt), shaded by a pattern that repeats with every sector, so that sectors of one terrain are
alike and stored once. kelm_mkground makes groundbi\\demo.gbi of it.

The ground animation is a camp fire by the first base: fire0000.bmp .. fire0003.bmp and fire.txt
(its frame rate) under data/data5/groundanim/demo/.
"""
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SW, SH = 56, 48
SECTORS_X, SECTORS_Y = 47, 27

# Terrain kind -> base colour: meadow, sand, rock, water, road (the kinds the map uses).
TERRAIN = {1: (92, 128, 56), 2: (196, 172, 112), 3: (128, 120, 112), 4: (52, 90, 130),
           7: (150, 120, 84)}
OUTSIDE = (40, 44, 36)


def read_terrain():
    """The terrain kind of every hex of map.txt: {(x, y): kind}."""
    kinds = {}
    y = x = None
    with open(os.path.join(HERE, "map.txt")) as f:
        lines = f.read().split("\n")
    in_hexes = False
    for raw in lines:
        s = raw.strip()
        if s == "HEXES":
            in_hexes = True
            continue
        if not in_hexes:
            continue
        if s == "END_OF_HEXES" or (s and s.isupper() and not s.startswith("LINE")):
            break
        if s.startswith("LINE"):
            _, ys, x0, _ = s.split()
            y, x = int(ys), int(x0)
            continue
        for token in s.split():
            m = re.search(r"r([0-9])", token)
            kinds[(x, y)] = int(m.group(1)) if m else 1
            x += 1
    return kinds


def shade(lx, ly):
    """A small pattern that repeats with every sector: sixteen shades, so that the ground shows
    its texture (and the explored ground its grey) in many colours."""
    return ((lx // 4 + ly // 3) * 7 + (lx * ly) // 11 + (lx * 5 + ly * 3) // 9) % 16


def save_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def ground():
    kinds = read_terrain()
    w, h = SECTORS_X * SW, SECTORS_Y * SH
    rows = []
    for sy in range(h):
        gy = sy - 96
        row = bytearray()
        hy = round(gy / 18)
        for sx in range(w):
            gx = sx - 56
            hx = round((gx + 14 * hy) / 28)
            kind = kinds.get((hx, hy))
            base = TERRAIN.get(kind, OUTSIDE) if kind else OUTSIDE
            k = shade(sx % SW, sy % SH)
            row += bytes(max(0, min(255, c - 30 + 4 * k)) for c in base)
        rows.append(row)
    save_png(os.path.join(HERE, "ground.png"), w, h, rows)


def save_bmp(path, w, h, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b)."""
    stride = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        data += row + b"\x00" * (stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def fire():
    out = os.path.join(HERE, "..", "..", "data5", "groundanim", "demo")
    os.makedirs(out, exist_ok=True)
    w, h = 32, 24
    for frame in range(4):
        def pixel(x, y, frame=frame):
            # Stones around a pit of embers; the flames' tips move with the frame.
            dx, dy = (x - 15.5) / 15, (y - 15.5) / 8
            d = dx * dx + dy * dy
            if d > 1:
                return (92, 128, 56) if (x + y) % 3 else (86, 120, 52)
            if d > 0.7:
                return (120, 116, 110)
            tip = 4 + ((x * 3 + frame * 5) % 7)
            if y < 15 - tip // 2:
                return (60, 40, 30)
            heat = (x * 7 + y * 3 + frame * 11) % 4
            return ((255, 220, 120), (250, 160, 60), (220, 90, 30), (160, 50, 20))[heat]
        save_bmp(os.path.join(out, "fire%04d.bmp" % frame), w, h, pixel)
    with open(os.path.join(out, "fire.txt"), "w") as f:
        f.write("fps 6\n")


if __name__ == "__main__":
    ground()
    fire()
