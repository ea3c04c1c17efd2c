#!/usr/bin/env python3
# Writes a save-game picture template: an uncompressed 16-bit TGA of the given size, black, rows
# bottom first. The game's TGA screenshots take the template's header and size and fill its
# pixels with the scaled frame.
#   make_save_template.py <width> <height> <out.tga>
import struct
import sys

width, height, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 16, 0)
with open(out + ".part", "wb") as f:
    f.write(header)
    f.write(bytes(2 * width * height))
import os
os.replace(out + ".part", out)
