# Reads a rectangle of an XWD screenshot: xwd_region.py FILE X Y W H [ppm FILE | colours]
# "colours" prints the number of distinct colours; "ppm" writes the rectangle as a PPM picture;
# "black X Y W H" (relative to the rectangle) prints the share of black pixels in per cent;
# "diff OTHER" prints the share of the rectangle's pixels, in per cent, that differ in OTHER.
# "scroll OTHER" finds how far the picture moved left into the screenshot OTHER: for every even
# shift d from 0 it compares each sampled pixel of OTHER with the pixel d to its right here,
# leaving out the pairs that are both black (the unexplored land matches itself at any shift),
# and prints the best shift, its share of agreeing pixels and the best share of any other shift,
# in tenths of a per cent. Walking units and the fog they lift change a part of the pixels, and
# the ground's texture repeats every 56 pixels, so the best shift wins by its share, not by
# matching everywhere.
# "digit7" prints how many times the vehicles' seven-segment digit 7 (4 by 7 pixels: the top row
# and the right column in one colour, the left column and the bottom row without it) appears,
# and the colours it was found in.
import struct
import sys


def read(path, x0, y0, w, h):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size = header[0]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    msb = header[7] == 1
    rows = []
    for y in range(y0, y0 + h):
        row = []
        for x in range(x0, x0 + w):
            o = header_size + ncolors * 12 + y * bytes_per_line + x * (bits_per_pixel // 8)
            if msb:
                row.append((data[o + 1], data[o + 2], data[o + 3]))
            else:
                row.append((data[o + 2], data[o + 1], data[o]))
        rows.append(row)
    return rows


def connected(rows, test):
    """The four-connected patches of the pixels that pass test, each a list of (x, y)."""
    h, w = len(rows), len(rows[0]) if rows else 0
    seen = set()
    found = []
    for y in range(h):
        for x in range(w):
            if (x, y) in seen or not test(rows[y][x]):
                continue
            stack, points = [(x, y)], []
            seen.add((x, y))
            while stack:
                a, b = stack.pop()
                points.append((a, b))
                for c, d in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):
                    if 0 <= c < w and 0 <= d < h and (c, d) not in seen and test(rows[d][c]):
                        seen.add((c, d))
                        stack.append((c, d))
            found.append(points)
    return found


if __name__ == "__main__":
    path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    rows = read(path, x, y, w, h)
    what = sys.argv[6] if len(sys.argv) > 6 else "colours"
    if what == "colours":
        print(len({p for r in rows for p in r}))
    elif what == "ppm":
        with open(sys.argv[7], "wb") as f:
            f.write(b"P6 %d %d 255\n" % (w, h))
            for r in rows:
                for p in r:
                    f.write(bytes(p))
    elif what == "black":
        bx, by, bw, bh = map(int, sys.argv[7:11])
        n = sum(1 for r in rows[by:by + bh] for p in r[bx:bx + bw] if p == (0, 0, 0))
        print(n * 100 // (bw * bh))
    elif what == "diff":
        other = read(sys.argv[7], x, y, w, h)
        n = sum(1 for a, b in zip(rows, other) for p, q in zip(a, b) if p != q)
        print(n * 100 // (w * h))
    elif what == "digit7":
        found = []
        for y in range(1, h - 8):
            for x in range(1, w - 5):
                c = rows[y][x]
                if c == (0, 0, 0) or rows[y][x - 1] == c or rows[y][x + 4] == c:
                    continue
                if any(rows[y][x + i] != c for i in range(4)):
                    continue
                if any(rows[y + j][x + 3] != c for j in range(1, 7)):
                    continue
                if any(rows[y + j][x] == c for j in range(1, 7)):
                    continue
                if any(rows[y + 6][x + i] == c for i in range(3)) or rows[y - 1][x + 1] == c:
                    continue
                found.append(c)
        print(len(found), *sorted(set(found))[:3])
    elif what == "scroll":
        other = read(sys.argv[7], x, y, w, h)
        black = (0, 0, 0)
        shares = []
        for dx in range(0, w - 128, 2):
            total = same = 0
            for r in range(0, h, 4):
                mine, theirs = rows[r], other[r]
                for c in range(0, w - dx, 4):
                    p, q = mine[c + dx], theirs[c]
                    if p == black and q == black:
                        continue
                    total += 1
                    same += p == q
            shares.append((same * 1000 // total if total else 0, dx))
        shares.sort(key=lambda s: (-s[0], s[1]))
        print(shares[0][1], shares[0][0], shares[1][0])
