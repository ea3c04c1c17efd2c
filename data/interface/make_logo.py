#!/usr/bin/env python3
# Writes the main menu's logo mark: a 72 x 72 PNG with alpha, a hexagon ring in the given colour
# around a bar. The game's logo is orange; the demo mod draws its own in green.
#   make_logo.py <red> <green> <blue> <out.png>
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_out import write_png  # noqa: E402

SIZE = 72
red, green, blue = (int(v) for v in sys.argv[1:4])
out = sys.argv[4]


def inside_hexagon(x, y, radius):
    # A flat-topped hexagon around the picture's centre.
    dx, dy = abs(x - SIZE / 2 + 0.5), abs(y - SIZE / 2 + 0.5)
    return dy <= radius * 0.866 and dx + dy * 0.577 <= radius


def pixel(x, y):
    if inside_hexagon(x, y, 34) and not inside_hexagon(x, y, 22):
        return (red, green, blue, 255)
    if abs(x - SIZE / 2 + 0.5) <= 6 and 8 <= y < SIZE - 8:
        return (red, green, blue, 255)
    return (0, 0, 0, 0)

write_png(out, SIZE, SIZE, pixel)
