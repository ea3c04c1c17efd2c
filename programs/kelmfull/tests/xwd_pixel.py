# Prints the colour of one pixel of an XWD screenshot as "r g b": xwd_pixel.py FILE X Y.
# With "describe" after the file it prints what a failing test should show of the screen: where
# anything but black lies, the colour at X Y and the colours seen most.
import collections
import struct
import sys

data = open(sys.argv[1], "rb").read()
describe = len(sys.argv) > 2 and sys.argv[2] == "describe"
x, y = int(sys.argv[-2]), int(sys.argv[-1])
header = struct.unpack(">25I", data[:100])
header_size = header[0]
width, height = header[4], header[5]
bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
start = header_size + ncolors * 12
step = bits_per_pixel // 8
msb_first = header[7] == 1


def pixel(px, py):
    offset = start + py * bytes_per_line + px * step
    if msb_first:
        return data[offset + 1], data[offset + 2], data[offset + 3]
    return data[offset + 2], data[offset + 1], data[offset]


if not describe:
    print(*pixel(x, y))
    sys.exit(0)

seen = collections.Counter()
left, top, right, bottom = width, height, -1, -1
for py in range(0, height, 2):
    for px in range(0, width, 2):
        colour = pixel(px, py)
        seen[colour] += 1
        if colour != (0, 0, 0):
            left, top = min(left, px), min(top, py)
            right, bottom = max(right, px), max(bottom, py)
area = "nothing but black" if right < 0 else f"not black within ({left},{top})-({right},{bottom})"
common = ", ".join(f"{r} {g} {b}" for (r, g, b), _ in seen.most_common(4))
print(f"the {width} x {height} screen: {area}; at ({x},{y}) {' '.join(map(str, pixel(x, y)))}; "
      f"most seen {common}")
