#!/usr/bin/env python3
"""Writes map.txt, the demo skirmish's map in the stream's text form: 64 x 44 hexes of meadow with
a frame of rock, green and dry grass, two starting camps in opposite corners (a depot, engineers,
mechanics, a scientist and soldiers each), trees, crate piles between the camps and two parking
areas. The output is a source kept in the tree; run this only to change the map on purpose
(python3 make_map.py > map.txt)."""

import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from map_grass import DRY, GREEN, NodeGrass  # noqa: E402
from map_text import MapText  # noqa: E402

W, H = 64, 44
rng = random.Random(20261220)
m = MapText()
line, x_of, packed, unit = m.line, m.x_of, m.packed, m.unit


# The camps' depots, as hex columns and rows; the script's building positions lie around them.
camps = {1: (12, 10), 2: (50, 33)}


def near_camp(col, y, r):
    return any(abs(col - c) <= r and abs(y - cy) <= r for c, cy in camps.values())


line("MAIN_DEFINITIONS")
line("SIZE %d %d" % (W, H), 1)
line("TICK 0", 1)
line("PLAYER_NUMBER 1", 1)
line("FOG_TYPE 0", 1)
line("FOGSIDES 1 2 3 4 5 6 7 8", 1)
line("MUCHY_RECT 0 0 0 0", 1)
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
        row.append(packed(p))
    for i in range(0, len(row), 16):
        line(" ".join(row[i:i + 16]), 2)
line("END_OF_HEXES")
line("")

# Meadows of green grass about each camp and on the open land between them, the largest in the
# middle of the map, and patches of dry grass off the way between the camps. The two camps' halves
# mirror each other, so neither side walks through more grass than the other. The grass has a
# random stream of its own, so the trees below stay where they were.
meadows = [  # kind, hex column and row of the middle, radius in hexes
    (GREEN, 19, 6, 4), (GREEN, 7, 20, 4), (GREEN, 22, 14, 3), (DRY, 27, 34, 4), (DRY, 40, 17, 3),
]
grass = NodeGrass(m, random.Random(20261221))
inside = lambda col, y: 0 < col < W - 1 and 0 < y < H - 1  # noqa: E731
grass.meadow(GREEN, 31, 22, 6, inside)
for kind, mc, my, r in meadows:
    grass.meadow(kind, mc, my, r, inside)
    grass.meadow(kind, W - 1 - mc, H - 1 - my, r, inside)
grass.write()
line("ENVIROMENT")
line('SET 1 Trees', 1)
taken = set()
for _ in range(90):
    col, y = rng.randrange(2, W - 2), rng.randrange(2, H - 2)
    if near_camp(col, y, 11) or (col, y) in taken:
        continue
    taken.add((col, y))
    line("ON_HEX %d %d" % (x_of(col, y), y), 1)
    line(packed([("s", 1), ("i", rng.randrange(1, 3))]), 2)
line("END_OF_ENVIROMENT")
line("")
line("NEW_UNITS")
names = ["Arlen", "Brisa", "Corvin", "Dela", "Emric", "Fenna", "Gorm", "Hale", "Iva", "Joren"]
# Each camp: a depot, four engineers, two mechanics, a scientist and three soldiers.
classes = [2, 2, 2, 2, 3, 3, 4, 1, 1, 1]
for side, (c, cy) in camps.items():
    unit("BUILDING", c, cy, side, 1, 1000, ["TYPE 1 LEVEL 1 BASE %d" % side],
         ident="depot%d" % side)
    step = 1 if side == 1 else -1
    for k, cls in enumerate(classes):
        unit("HUMAN", c - 4 + k, cy + 3 * step, side, 1, 1000,
             ['NAME %s' % names[(k + side * 3) % len(names)], "SEX %d" % (1 + k % 2),
              "ATTR 10 11", "CLASS %d" % cls, "BSKILLS 3 3 3 3", "EXPERIENCES 0 0 0 0",
              'SPEAKER "@"', "RANDOM_SEED %d" % (1000 * side + k + 1)],
             facing=k % 6)
# Crate piles: some by each camp, more on the way between them.
for col, y, amount in ((16, 15, 3), (8, 16, 2), (46, 28, 3), (54, 27, 2), (24, 18, 4),
                       (40, 25, 4), (31, 22, 5), (20, 30, 3), (44, 12, 3)):
    unit("CRATE", col, y, 0, 0, 200, ["SIZE %d -1 CRATE_TYPE 1" % amount])
line("END_OF_NEW_UNITS")
line("")
# The parking areas the computer players gather their vehicles in, in front of their camps.
line("AREAS")
line("ACTIVE 0", 1)
line("LAST 2", 1)



m.area(1, "Parking1", 0x3050D0, 0, 20, 24, 12, 16, visible=False)
m.area(2, "Parking2", 0xD05030, 0, 38, 42, 27, 31, visible=False)
line("END_OF_AREAS")
print(m.text())
