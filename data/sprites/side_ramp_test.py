#!/usr/bin/env python3
"""Checks that sprite sets the game recolours keep their side ramp free of their own colours:

  side_ramp_test.py REFERENCE.p16 SET.p16...

The game fills entries 1..24 of a recoloured unit's palette with a ramp of one colour (a side's,
or a tiger's skin), so the pictures' own colours must lie elsewhere and only the side-masked
pixels in the ramp. REFERENCE is a set drawn with a side mask (a soldier's body); each SET must
hold the same ramp placeholders there, which a set drawn without a mask does not: its first
colours land in that ramp and come out in the ramp's darkest shades. Exit code 1 names each set
that differs."""
import struct
import sys

RAMP = range(1, 25)


def entries(path):
    data = open(path, "rb").read()
    if len(data) < 2 * 25:
        raise SystemExit(f"{path}: a palette of {len(data)} bytes holds no side ramp")
    return struct.unpack_from("<25H", data)


def main():
    reference = entries(sys.argv[1])
    bad = [p for p in sys.argv[2:] if [entries(p)[i] for i in RAMP] != [reference[i] for i in RAMP]]
    for p in bad:
        print(f"{p}: its own colours lie in the side ramp (entries 1..24)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
