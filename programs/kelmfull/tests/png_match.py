# Compares a rectangle of a PNG picture (8-bit RGB or RGBA, not interlaced) with a rectangle of
# the same size in an XWD screenshot: png_match.py PNG X Y W H XWD SX SY
# prints the share of the rectangle's pixels, in per cent, whose colours agree (each channel
# within 24) once the picture's transparent pixels are left out.
import struct
import sys
import zlib

import xwd_region


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG picture"
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows, channels


if __name__ == "__main__":
    png, x, y, w, h, xwd, sx, sy = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6], *map(int, sys.argv[7:9])
    rows, channels = read_png(png)
    shot = xwd_region.read(xwd, sx, sy, w, h)
    agree = total = 0
    for j in range(h):
        for i in range(w):
            p = rows[y + j][(x + i) * channels:(x + i + 1) * channels]
            if channels == 4 and p[3] == 0:
                continue
            total += 1
            agree += all(abs(p[k] - shot[j][i][k]) <= 24 for k in range(3))
    print(agree * 100 // max(total, 1))
