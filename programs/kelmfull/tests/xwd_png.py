# A region of an XWD screenshot as a PNG picture at half size, for the tests' output:
# xwd_png.py IN OUT X Y W H.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
x0, y0, w, h = map(int, sys.argv[3:7])
header = struct.unpack(">25I", data[:100])
hs, bpp, bpl, nc, msb = header[0], header[11], header[12], header[19], header[7] == 1
base = hs + nc * 12
rows = []
for y in range(y0, y0 + h, 2):
    row = bytearray([0])
    for x in range(x0, x0 + w, 2):
        o = base + y * bpl + x * (bpp // 8)
        if msb: r, g, b = data[o + 1], data[o + 2], data[o + 3]
        else: b, g, r = data[o], data[o + 1], data[o + 2]
        row += bytes([r, g, b])
    rows.append(bytes(row))
W, H = (w + 1) // 2, (h + 1) // 2
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
