# The picture of a rectangle of an XWD screenshot as the mean colours of a grid of cells, to
# compare a rendered scene with its golden values within a tolerance (software OpenGL drivers
# differ in their last bits and in their filtering):
#   scene_cells.py FILE X Y W H N              prints the N x N cells' means, "r,g,b" each
#   scene_cells.py FILE X Y W H N GOLDEN TOL   compares them with the means in GOLDEN; prints
#                                              the largest difference, fails above TOL
import struct
import sys

data = open(sys.argv[1], "rb").read()
x0, y0, w, h, n = (int(v) for v in sys.argv[2:7])
header = struct.unpack(">25I", data[:100])
base = header[0] + header[19] * 12
bpp, bpl, msb = header[11] // 8, header[12], header[7] == 1


def pixel(x, y):
    o = base + y * bpl + x * bpp
    if msb:
        return data[o + 1], data[o + 2], data[o + 3]
    return data[o + 2], data[o + 1], data[o]


cells = []
for cy in range(n):
    for cx in range(n):
        xs = range(x0 + cx * w // n, x0 + (cx + 1) * w // n)
        ys = range(y0 + cy * h // n, y0 + (cy + 1) * h // n)
        total = [0, 0, 0]
        for y in ys:
            for x in xs:
                for c, v in enumerate(pixel(x, y)):
                    total[c] += v
        count = len(xs) * len(ys)
        cells.append(tuple(round(t / count) for t in total))

if len(sys.argv) == 7:
    print(" ".join("%d,%d,%d" % c for c in cells))
    sys.exit(0)
golden = [tuple(int(v) for v in cell.split(",")) for cell in open(sys.argv[7]).read().split()]
if len(golden) != len(cells):
    print("golden has %d cells, the picture %d" % (len(golden), len(cells)))
    sys.exit(1)
worst = max(abs(a - b) for c, g in zip(cells, golden) for a, b in zip(c, g))
print("largest cell difference: %d" % worst)
sys.exit(0 if worst <= int(sys.argv[8]) else 1)
