#!/usr/bin/env python3
"""Builds the launcher's language string file (kelm.qvsf) from texts.txt.

Layout, little-endian: "QVSF", u16 language count, then per language: wide string name, wide
string short name, u32 line count, the lines as wide strings; a wide string is a u16 count of
UTF-16 code units and the units.
"""
import struct
import sys


def wide(text):
    units = text.encode("utf-16-le")
    return struct.pack("<H", len(units) // 2) + units


def main(source, target):
    languages = []
    with open(source, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                short, name = line[1:].split("]", 1)
                languages.append((name.strip(), short.strip(), []))
                continue
            number, text = line.split("=", 1)
            lines = languages[-1][2]
            if int(number) != len(lines):
                sys.exit(f"{source}: text {number} of {languages[-1][1]} is out of order")
            lines.append(text)
    out = b"QVSF" + struct.pack("<H", len(languages))
    for name, short, lines in languages:
        out += wide(name) + wide(short) + struct.pack("<I", len(lines))
        out += b"".join(wide(t) for t in lines)
    with open(target, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
