#!/usr/bin/env python3
"""Writes map.txt, the demo mission's map in the stream's text form: 90 x 64 hexes of meadow,
sand, rock, road and a pond with hills, meadows of green and dry grass and reeds round the pond, two bases facing each other across the map, people, vehicles,
buildings, trees, rocks, crates, an oil deposit and two map areas. The output is a source kept
in the tree; run this only to change the map on purpose (python3 make_map.py > map.txt)."""

import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from map_grass import DRY, GREEN, NodeGrass  # noqa: E402
from map_text import MapText  # noqa: E402

W, H = 90, 64
rng = random.Random(20261217)
m = MapText()
line, x_of, packed, unit = m.line, m.x_of, m.packed, m.unit


bases = {1: (16, 14), 2: (72, 48)}


def near_base(col, y, r):
    return any(abs(col - bc) <= r and abs(y - by) <= r for bc, by in bases.values())


def height(col, y):
    h = 0
    for hc, hy, hh, hr in ((45, 30, 40, 9), (30, 50, 24, 7), (62, 14, 30, 8)):
        d = max(abs(col - hc), abs(y - hy))
        if d < hr:
            h = max(h, hh * (hr - d) // hr)
    return h


def terrain(col, y):
    if near_base(col, y, 9):
        return 1
    if abs(col - (20 + y * 0.9)) < 1.0:
        return 7  # a road across the map
    if 40 <= col <= 50 and 26 <= y <= 34:
        return 3  # rock on the middle hill
    if (col - 10) ** 2 + (y - 50) ** 2 < 8:
        return 4  # a pond in the sand
    if (col - 10) ** 2 + (y - 50) ** 2 < 30:
        return 2  # sand
    return 1


line("MAIN_DEFINITIONS")
line("SIZE %d %d" % (W, H), 1)
line("TICK 0", 1)
line("PLAYER_NUMBER 1", 1)
line("FOG_TYPE 0", 1)
line("FOGSIDES 1 2 3 4 5 6 7 8", 1)
line("MUCHY_RECT 0 0 0 0", 1)
line("EAGLES 2 10", 1)
line("WAVES 5", 1)
# The painted ground (make_ground.py, built into groundbi\demo.gbi) and a camp fire on it by the
# first base.
line('MAP_GBI "demo.gbi"', 1)
line("ANIMGROUND 1", 1)
line('0 "groundanim/demo/fire0000.bmp" 400 190', 2)
line("END_OF_ANIMGROUND", 1)
line("END_OF_MAIN_DEFINITIONS")
line("")
line("HEXES")
for y in range(H):
    x0 = x_of(0, y)
    line("LINE %d %d %d" % (y, x0, x0 + W - 1), 1)
    row = []
    for col in range(W):
        p = []
        if y in (0, H - 1) or col in (0, W - 1):
            p.append(("t", 4))
        t = terrain(col, y)
        if t != 1:
            p.append(("r", t))
        h = 0 if near_base(col, y, 9) else height(col, y)
        if h:
            p.append(("v", h))
        row.append(packed(p))
    for i in range(0, len(row), 15):
        line(" ".join(row[i:i + 15]), 2)
line("END_OF_HEXES")
line("")

# Meadows of green grass, thickest at their middles, lie about side 1's base (where the view
# starts), along the road and across the open land; dry grass grows on the hills' lower slopes,
# and reeds stand round the pond. Meadows keep two hexes away from the pond and the rock. The
# grass has a random stream of its own, so the trees below stay where they were.
meadows = [  # kind, hex column and row of the middle, radius in hexes
    (GREEN, 23, 9, 4), (GREEN, 9, 18, 4), (GREEN, 26, 21, 5), (GREEN, 13, 27, 3),
    (GREEN, 33, 11, 4), (GREEN, 20, 36, 5), (GREEN, 48, 44, 5), (GREEN, 72, 30, 6),
    (GREEN, 80, 8, 4), (GREEN, 56, 56, 5), (GREEN, 64, 40, 4), (GREEN, 38, 20, 3),
    (DRY, 30, 57, 4), (DRY, 55, 20, 4), (DRY, 69, 12, 3), (DRY, 36, 37, 4), (DRY, 17, 45, 3),
]


def on_map(col, y):
    return 0 < col < W - 1 and 0 < y < H - 1


def near_terrain(col, y, kinds, r):
    return any(on_map(c, yy) and terrain(c, yy) in kinds
               for c in range(col - r, col + r + 1) for yy in range(y - r, y + r + 1))


grass = NodeGrass(m, random.Random(20261220))
for kind, mc, my, r in meadows:
    grass.meadow(kind, mc, my, r, lambda col, y: on_map(col, y) and terrain(col, y) == 1 and
                 not near_terrain(col, y, (3, 4), 2))
grass.shore(((col, y) for y in range(1, H - 1) for col in range(1, W - 1)),
            lambda col, y: on_map(col, y) and terrain(col, y) == 4)
grass.write()
line("ENVIROMENT")
line('SET 1 Trees', 1)
line('SET 2 Rocks', 1)
taken = set()
for _ in range(220):
    col, y = rng.randrange(2, W - 2), rng.randrange(2, H - 2)
    if near_base(col, y, 10) or terrain(col, y) != 1 or (col, y) in taken:
        continue
    taken.add((col, y))
    s, i = (1, rng.randrange(1, 3)) if rng.random() < 0.85 else (2, 1)
    line("ON_HEX %d %d" % (x_of(col, y), y), 1)
    line(packed([("s", s), ("i", i)]), 2)
line("END_OF_ENVIROMENT")
line("")
# An oil deposit by side 1's base that side 1's fog group (1) knows from the start.
line("SPECS")
line("PARAMS 1 9", 1)
line("%d %d 1" % (x_of(20, 12), 12), 1)
line(" ".join("T" if g == 1 else "F" for g in range(10)), 1)
line("END_OF_SPECS")
line("")
line("NEW_UNITS")
names = ["Arlen", "Brisa", "Corvin", "Dela", "Emric", "Fenna", "Gorm", "Hale"]
for side, (bc, by) in bases.items():
    nation = 1 if side == 1 else 3
    unit("BUILDING", bc, by, side, nation, 1000, ["TYPE 1 LEVEL 1 BASE %d" % side],
         ident="depot%d" % side)
    unit("BUILDING", bc + 4, by - 3, side, nation, 1000, ["TYPE 4 LEVEL 1 BASE %d" % side],
         ident="factory%d" % side)
    unit("BUILDING", bc - 4, by + 3, side, nation, 1000, ["TYPE 6 LEVEL 1 BASE %d" % side])
    unit("BUILDING", bc + 5, by + 4, side, nation, 1000, ["TYPE 7 LEVEL 1 BASE %d" % side])
    for k in range(6):
        cls = 1 + k % 4
        unit("HUMAN", bc - 3 + k, by - 5, side, nation, 1000,
             ['NAME %s' % names[(k + side * 3) % len(names)], "SEX %d" % (1 + k % 2),
              # The scientists are frail: a wounded one does not last long on the ground.
              "ATTR %d 11" % (1 if k == 3 else 10), "CLASS %d" % cls, "BSKILLS 2 2 2 2",
              "EXPERIENCES 0 0 0 0", 'SPEAKER "@"', "RANDOM_SEED %d" % (1000 * side + k + 1)],
             facing=k % 6,
             ident="man%d_%d" % (side, k + 1) if k == 0 else ("sci%d" % side if k == 3 else None))
    # Side 1's vehicles carry a rocket launcher and a laser; side 2's machine guns.
    unit("VEHICLE", bc - 2, by + 6, side, nation, 1000,
         ["CHASSIS 1 COMBINATION 1 3 %d" % (9 if side == 1 else 2)], facing=1)
    # Side 1's second vehicle has been in a fight before: at less than half its health it smokes.
    unit("VEHICLE", bc + 2, by + 7, side, nation, 450 if side == 1 else 1000,
         ["CHASSIS 2 COMBINATION 1 3 %d" % (7 if side == 1 else 2)], facing=2)
for col, y, amount in ((44, 20, 3), (46, 40, 5), (30, 32, 2), (58, 30, 4)):
    unit("CRATE", col, y, 0, 0, 200, ["SIZE %d -1 CRATE_TYPE 1" % amount])
# A forward patrol of side 2 by the road, where side 1's first orders and its scout lead: the two
# sides meet within the first minute of play.
for k, (col, y) in enumerate(((14, 5), (16, 4), (18, 5))):
    if (col, y) in taken:
        raise SystemExit("the patrol stands on a tree at %d %d" % (col, y))
    unit("HUMAN", col, y, 2, 3, 1000,
         ['NAME %s' % names[(k + 5) % len(names)], "SEX %d" % (1 + k % 2), "ATTR 10 11",
          "CLASS 1", "BSKILLS 2 2 2 2", "EXPERIENCES 0 0 0 0", 'SPEAKER "@"',
          "RANDOM_SEED %d" % (3000 + k + 1)],
         facing=4, ident="raider%d" % (k + 1))
# Side 1's laboratory by its base, and a crate beside it for the base's collector.
unit("BUILDING", bases[1][0] - 5, bases[1][1] - 1, 1, 1, 1000, ["TYPE 2 LEVEL 1 BASE 1"],
     ident="lab1")
unit("CRATE", bases[1][0] + 1, bases[1][1] + 4, 0, 0, 200, ["SIZE 3 -1 CRATE_TYPE 1"])
# Wild animals of nature in the north-east: two apemen and a tiger.
for k, (col, y, cls) in enumerate(((60, 8, 12), (62, 9, 12), (70, 18, 14))):
    if (col, y) in taken:
        raise SystemExit("an animal stands on a tree at %d %d" % (col, y))
    unit("HUMAN", col, y, 0, 0, 1000,
         ["NAME Wild", "SEX 1", "ATTR 10 11", "CLASS %d" % cls, "BSKILLS 2 2 2 2",
          "EXPERIENCES 0 0 0 0", 'SPEAKER "@"', "RANDOM_SEED %d" % (4000 + k + 1)],
         facing=k % 6, ident="animal%d" % (k + 1))
line("END_OF_NEW_UNITS")
line("")
# Two map areas: the middle hill's crossing in minimap style 1 (tinted on the minimap, its border
# marked with the first area symbols) and the wild animals' hunting ground in the north-east in
# style 3 (its border marked with the second symbols). Each is a rectangle of hex columns and rows.
line("AREAS")
line("ACTIVE 0", 1)
line("LAST 2", 1)

m.area(1, "Crossing", 0xD03020, 1, 38, 52, 24, 36)
m.area(2, "Wilds", 0x30A040, 3, 57, 73, 5, 21)
line("END_OF_AREAS")
print(m.text())
