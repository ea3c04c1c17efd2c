#!/usr/bin/env python3
# Writes the demo's stand-in portrait "Interface\MissingFace.TGA": what a unit list or the info
# panel shows for a unit whose own picture the data does not hold (the demo draws no vehicle
# portraits). An uncompressed 24-bit TGA: a slate square with a frame and a pale
# diamond, the same either way up.
#   make_missing_face.py <size> <out.tga>
import struct
import sys

size, out = int(sys.argv[1]), sys.argv[2]
c = (size - 1) / 2
rows = []
for y in range(size):
    row = bytearray()
    for x in range(size):
        if min(x, y, size - 1 - x, size - 1 - y) < 3:
            rgb = (120, 130, 150)
        elif abs(x - c) + abs(y - c) <= size * 0.3:
            shade = int(40 * (abs(x - c) + abs(y - c)) / (size * 0.3))
            rgb = (200 - shade, 205 - shade, 215 - shade)
        else:
            rgb = (52, 60, 78)
        row += bytes((rgb[2], rgb[1], rgb[0]))  # stored blue, green, red
    rows.append(bytes(row))
header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, size, size, 24, 0x20)
with open(out, "wb") as f:
    f.write(header + b"".join(rows))
