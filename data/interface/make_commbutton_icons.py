#!/usr/bin/env python3
# Writes the command panel's button sheet "Interface\commbuttons.png": 36 x 36 cells, a row for
# each picture and five frame columns (disabled, normal, mouse over, invented, pressed), each
# picture a coloured tile with its own white mark. The frame size is in the sheet's ".anim" file
# beside it. The cells are those of the command icons' file "Interface\Buttons.txt" (three to a
# row), so a picture's normal frame is the icon file's cell 3 x picture + 2.
#   make_commbutton_icons.py <out.png>
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_out import write_png  # noqa: E402

CELL = 36
out = sys.argv[1]

# The tile colour of each picture's group and the mark drawn on it (a list of bars x0,y0,x1,y1
# in a 10 x 10 grid).
MARKS = [
    [(2, 4, 8, 6), (6, 2, 8, 8)],              # 0 move: an arrow
    [(3, 3, 7, 7)],                            # 1 stop: a square
    [(2, 4, 8, 6), (4, 2, 6, 8)],              # 2 attack: a cross
    [(2, 7, 8, 8), (4, 2, 6, 7)],              # 3 attack the ground
    [(4, 1, 6, 9)],                            # 4 walk
    [(1, 6, 9, 8)],                            # 5 crawl
    [(2, 2, 4, 8), (6, 2, 8, 8)],              # 6 free
    [(2, 2, 8, 4), (2, 6, 8, 8)],              # 7 hold
    [(1, 2, 3, 8), (3, 4, 9, 6)],              # 8 exit
    [(2, 5, 8, 8), (3, 3, 7, 5)],              # 9 construct a vehicle
    [(4, 2, 6, 6), (2, 6, 8, 8)],              # 10 place a weapon
    [(3, 2, 4, 8), (6, 2, 7, 8)],              # 11 pause
    [(3, 2, 5, 8), (5, 3, 7, 7)],              # 12 resume
    [(2, 2, 4, 4), (4, 4, 6, 6), (6, 6, 8, 8)],  # 13 cancel
    [(1, 4, 7, 6), (1, 2, 3, 8)],              # 14 back
    [(2, 6, 8, 8), (2, 3, 4, 6), (6, 3, 8, 6)],  # 15 build
    [(2, 2, 8, 3), (4, 3, 6, 8)],              # 16 repair
    [(4, 2, 6, 8), (2, 4, 8, 6), (3, 3, 7, 7)],  # 17 heal
    [(2, 2, 3, 8), (7, 2, 8, 8), (3, 7, 7, 8)],  # 18 dismantle
    [(4, 2, 6, 8), (2, 2, 8, 4)],              # 19 upgrade
    [(2, 6, 8, 8), (4, 2, 6, 6)],              # 20 unload
    [(1, 1, 9, 3), (1, 3, 3, 9), (7, 3, 9, 9)],  # 21 a building
    [(2, 2, 8, 4), (2, 6, 8, 8), (4, 4, 6, 6)],  # 22 research
    [(3, 1, 7, 4), (2, 5, 8, 9)],              # 23 change class
    [(4, 4, 6, 6)],                            # 24 other
]
ROWS = len(MARKS)
W, H = CELL * 5, CELL * ROWS
COLOURS = [(60, 110, 190), (190, 70, 60), (200, 150, 40), (70, 150, 80), (120, 90, 170)]


def tile(picture):
    if picture < 4:
        return COLOURS[1]
    if picture < 9:
        return COLOURS[0]
    if picture < 15:
        return COLOURS[2]
    if picture < 21:
        return COLOURS[3]
    return COLOURS[4]


def frame(colour, frame_kind):
    r, g, b = colour
    if frame_kind == 0:  # disabled: grey
        grey = (r + g + b) // 3
        return (grey, grey, grey)
    if frame_kind == 2:  # mouse over: lighter
        return tuple(min(255, c + 50) for c in colour)
    if frame_kind == 3:  # invented: green
        return (r // 2, min(255, g + 80), b // 2)
    if frame_kind == 4:  # pressed: darker
        return tuple(c * 2 // 3 for c in colour)
    return colour


def pixel(x, y):
    column = x // CELL
    picture = y // CELL
    cx, cy = x % CELL, y % CELL
    if picture >= len(MARKS):
        return (0, 0, 0, 0)
    if cx < 2 or cy < 2 or cx >= CELL - 2 or cy >= CELL - 2:
        return (20, 24, 40, 255)
    gx, gy = (cx - 2) * 10 // (CELL - 4), (cy - 2) * 10 // (CELL - 4)
    for x0, y0, x1, y1 in MARKS[picture]:
        if x0 <= gx < x1 and y0 <= gy < y1:
            return (240, 240, 240, 255) if column != 0 else (170, 170, 170, 255)
    return frame(tile(picture), column) + (255,)

write_png(out, W, H, pixel)
