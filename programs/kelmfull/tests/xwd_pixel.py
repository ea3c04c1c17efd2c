# Prints the colour of one pixel of an XWD screenshot as "r g b": xwd_pixel.py FILE X Y.
import struct
import sys

data = open(sys.argv[1], "rb").read()
x, y = int(sys.argv[2]), int(sys.argv[3])
header = struct.unpack(">25I", data[:100])
header_size = header[0]
bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
offset = header_size + ncolors * 12 + y * bytes_per_line + x * (bits_per_pixel // 8)
if header[7] == 1:  # most significant byte first
    r, g, b = data[offset + 1], data[offset + 2], data[offset + 3]
else:
    b, g, r = data[offset], data[offset + 1], data[offset + 2]
print(r, g, b)
