#!/usr/bin/env python3
"""Checks that sprite sets the game recolours keep the ramps it fills free of their own colours:

  side_ramp_test.py --through LAST SET.p16... [--through LAST SET.p16...]...

The game fills ramps of 24 entries of a recoloured picture's palette from one colour each: the
first ramp (entries 1..24) of a body, a weapon or a tiger with a side's colour (or the tiger's
skin), a body's second ramp (25..48) with its skin, and the seven ramps 1..145 (entries 1..168)
of a head or a falling body from its colour list. The sprite tool reserves these entries when a
set is made with a side mask ("side="), as a unit ("unit") and with the fall ramps ("hair"), and
fills them with its fixed ramps; the picture's own colours then lie above them and only masked
pixels in the first ramp. A set made without them has its own colours in entries 1 and up, which
the game overwrites with the ramps' darkest shades. Each SET after --through LAST must hold the
tool's ramps in entries 1..LAST. Exit code 1 names each set that does not."""
import struct
import sys


def rounded(num, den):
    """num / den to the nearest integer, halves to even."""
    q, r = divmod(num, den)
    return q + (1 if 2 * r > den or (2 * r == den and q % 2) else 0)


def reserved(entry):
    """The sprite tool's fixed colour of a reserved entry (1..168) as (red, green, blue)."""
    if entry <= 12:
        f = entry - 1
        return rounded(112 * f, 11) + 8, rounded(28 * f, 11), rounded(16 * f, 11)
    if entry <= 24:
        f = entry - 13
        return rounded(128 * f, 11) + 120, rounded(100 * f, 11) + 28, rounded(80 * f, 11) + 16
    if entry <= 48:
        f = entry - 25
        return 10 * f + 8, rounded(47 * f, 6) + 4, rounded(16 * f, 3)
    f = entry - 49
    return 2 * f, rounded(4 * f, 3), rounded(2 * f, 3)


def hicolour(rgb):
    r, g, b = rgb
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def entries(path, count):
    data = open(path, "rb").read()
    if len(data) < 2 * (count + 1):
        raise SystemExit(f"{path}: a palette of {len(data)} bytes holds no entries 1..{count}")
    return struct.unpack_from(f"<{count + 1}H", data)


def main():
    args = sys.argv[1:]
    if len(args) < 3 or args[0] != "--through":
        raise SystemExit("usage: side_ramp_test.py --through LAST SET.p16... [--through ...]")
    bad, last, checked = [], None, 0
    while args:
        word = args.pop(0)
        if word == "--through":
            last = int(args.pop(0))
            if not 1 <= last <= 168:
                raise SystemExit(f"--through {last}: the reserved entries are 1..168")
            continue
        have = entries(word, last)
        wrong = [e for e in range(1, last + 1) if have[e] != hicolour(reserved(e))]
        checked += 1
        if wrong:
            bad.append(word)
            print(f"{word}: its own colours lie in the ramps the game fills (entries "
                  f"{wrong[0]}..{wrong[-1]} of 1..{last}: {len(wrong)} differ)")
    if checked == 0:
        raise SystemExit("no sprite set named")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
