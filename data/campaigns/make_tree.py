#!/usr/bin/env python3
# Draws the campaign screen's tree pieces (PNG with alpha) into a folder: the save nodes by
# difficulty ("First" the campaign start, "Green", "Yellow", "Red", "Empty" the mission offered
# next), the selection frame "Act", the node shadow, medals "M1".."M3", "Star", the line tiles
# "V2" and "H2", the junction "T" and the corners "LT" and "RT" (each with its shadow "...s"),
# and the row icons "question" and "camera".
#   make_tree.py <out folder>
import os
import struct
import sys
import zlib

out = sys.argv[1]


def write_png(name, w, h, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(os.path.join(out, name + ".png"), "wb") as f:
        f.write(png)


def node(colour, w=34, h=24):
    def pixel(x, y):
        edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
        corner = (x < 3 or x >= w - 3) and (y < 3 or y >= h - 3)
        if corner:
            return (0, 0, 0, 0)
        if edge:
            return (230, 230, 230, 255)
        return colour + (255,)
    return pixel


def frame(w, h, colour):
    def pixel(x, y):
        on = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
        return colour + (255,) if on else (0, 0, 0, 0)
    return pixel


def solid(colour, alpha=255):
    return lambda x, y: colour + (alpha,)


def disc(colour, size):
    r = size / 2

    def pixel(x, y):
        inside = (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r
        return colour + (255,) if inside else (0, 0, 0, 0)
    return pixel


def star(x, y):
    # A plus and a cross over each other, 12 x 12.
    cx, cy = abs(x - 5.5), abs(y - 5.5)
    on = cx < 1.5 or cy < 1.5 or abs(cx - cy) < 1.2
    return (255, 220, 60, 255) if on and cx + cy < 8 else (0, 0, 0, 0)


def question(x, y):
    # A "?" in a 30 x 25 badge.
    mark = {(13, 6), (14, 5), (15, 5), (16, 5), (17, 6), (17, 7), (17, 8), (16, 9), (15, 10),
            (15, 11), (15, 12), (15, 15), (15, 16)}
    if (x, y) in mark or (x - 1, y) in mark:
        return (255, 255, 255, 255)
    return (70, 90, 160, 255) if 2 <= x < 28 and 2 <= y < 23 else (0, 0, 0, 0)


def camera(x, y):
    body = 5 <= x < 20 and 8 <= y < 18
    lens = 20 <= x < 26 and 10 <= y < 16 and abs(y - 12.5) <= (x - 19) / 1.5
    return (220, 220, 220, 255) if body or lens else (0, 0, 0, 0)


os.makedirs(out, exist_ok=True)
for name, colour in (("First", (90, 110, 200)), ("Green", (60, 170, 80)),
                     ("Yellow", (220, 190, 50)), ("Red", (200, 60, 50)),
                     ("Empty", (70, 70, 80))):
    write_png(name, 34, 24, node(colour))
write_png("Act", 34, 24, frame(34, 24, (255, 255, 255)))
write_png("Shadow", 30, 20, solid((0, 0, 0), 110))
for k, colour in ((1, (205, 127, 50)), (2, (192, 192, 192)), (3, (255, 215, 0))):
    write_png("M%d" % k, 8, 8, disc(colour, 8))
write_png("Star", 12, 12, star)
line, shade = (200, 200, 210), (0, 0, 0)
write_png("V2", 4, 4, solid(line))
write_png("H2", 4, 4, solid(line))
for name, colour, alpha in (("T", line, 255), ("LT", line, 255), ("RT", line, 255),
                            ("Ts", shade, 110), ("LTs", shade, 110), ("RTs", shade, 110)):
    write_png(name, 6, 6, solid(colour, alpha))
write_png("question", 30, 25, question)
write_png("camera", 30, 25, camera)
