# The face cells of a unit list in an XWD screenshot, found by their health bars:
#   face_cells.py FILE X Y W H      prints "x y" (screen) of a point on each cell's portrait
# A bar is a run of the health colours (green, yellow or red) on the rectangle's row that holds
# the most of them; the point is the run's middle, 20 pixels above it.
import sys

import xwd_region

BAR = {(70, 214, 70), (255, 255, 0), (255, 0, 0)}
path, x0, y0, w, h = sys.argv[1], *map(int, sys.argv[2:6])
rows = xwd_region.read(path, x0, y0, w, h)
y = max(range(h), key=lambda r: sum(p in BAR for p in rows[r]))
runs, start = [], None
for x, p in enumerate(rows[y] + [None]):
    if p in BAR and start is None:
        start = x
    elif p not in BAR and start is not None:
        if x - start >= 8:
            runs.append((start + x - 1) // 2)
        start = None
for mid in runs:
    print(x0 + mid, y0 + y - 20)
