#!/usr/bin/env python3
# Draws the demo's building portraits: for each nation 1..3 and each building picture name of the
# game's command icon table (the rows of sail/world/game_ui_defs.cpp from "Depot" to the factory
# extensions), "Interface/Faces/<nation><name>.png", an 80 x 80 picture with alpha of a block
# house whose roof and door follow the name; and the three nation backgrounds the portraits are
# laid on, "editor/us_bud.png", "editor/ar_bud.png" and "editor/ru_bud.png".
#   make_building_faces.py <game_ui_defs.cpp> --list     the archive paths, one a line
#   make_building_faces.py <game_ui_defs.cpp> <out dir>  draws them there
import os
import re
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_out import write_png  # noqa: E402

SIZE = 80
NATION_CODES = {1: "us", 2: "ar", 3: "ru"}
# The nations' colours: the background's top and bottom, and the walls.
NATION_COLOURS = {
    1: ((70, 96, 140), (28, 40, 66), (176, 168, 150)),
    2: ((150, 118, 64), (70, 50, 24), (196, 178, 132)),
    3: ((120, 70, 64), (52, 26, 24), (160, 160, 168)),
}


def building_names(defs_path):
    """The picture names of the building rows, in table order, each once."""
    text = open(defs_path, encoding="utf-8").read()
    rows = re.findall(r'\{(TT_[A-Za-z_]+), "([^"]*)"', text)
    names, inside = [], False
    for tech, name in rows:
        if tech == "TT_Depot":
            inside = True
        if tech.startswith("TT_IG_"):
            break
        if inside and name != "None" and name not in names:
            names.append(name)
    if "Depot" not in names:
        sys.exit("make_building_faces.py: no building rows in " + defs_path)
    return names


def archive_paths(names):
    paths = ["editor/%s_bud.png" % NATION_CODES[n] for n in sorted(NATION_CODES)]
    paths += ["Interface/Faces/%d%s.png" % (n, name) for n in sorted(NATION_CODES) for name in names]
    return paths


def background(nation):
    top, bottom, _ = NATION_COLOURS[nation]

    def pixel(x, y):
        if min(x, y, SIZE - 1 - x, SIZE - 1 - y) < 2:
            return (200, 200, 200, 255)
        t = y / (SIZE - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def portrait(nation, name):
    walls = NATION_COLOURS[nation][2]
    seed = zlib.crc32(name.encode())
    roof = (90 + seed % 120, 60 + (seed >> 8) % 100, 50 + (seed >> 16) % 90)
    storeys = 1 + seed % 3
    left, right = 14 + seed % 6, 66 - (seed >> 4) % 6
    top = 62 - 12 * storeys
    door = 30 + (seed >> 12) % 12

    def pixel(x, y):
        if top <= y < 64 and left <= x < right:
            if y >= 52 and door <= x < door + 9:
                return (40, 34, 30, 255)
            if (y - top) % 12 in range(3, 8) and (x - left) % 10 in range(3, 7):
                return (120, 170, 210, 255)
            return walls + (255,)
        # A gable roof over the walls, as high as half the house is wide.
        half = (right - left) / 2
        peak = top - half * 0.6
        if peak <= y < top and abs(x - (left + right) / 2) <= (y - peak) / 0.6:
            return roof + (255,)
        if 64 <= y < 68 and 8 <= x < 72:
            return (60, 70, 50, 200)
        return (0, 0, 0, 0)
    return pixel


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_building_faces.py <game_ui_defs.cpp> (--list | <out dir>)")
    names = building_names(sys.argv[1])
    if sys.argv[2] == "--list":
        print("\n".join(archive_paths(names)))
        return
    out = sys.argv[2]
    for nation, code in NATION_CODES.items():
        write_png(os.path.join(out, "editor", code + "_bud.png"), SIZE, SIZE, background(nation))
        for name in names:
            write_png(os.path.join(out, "Interface", "Faces", "%d%s.png" % (nation, name)), SIZE,
                      SIZE, portrait(nation, name))


main()
