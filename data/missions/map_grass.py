"""Grass on a map's nodes as the demo maps' generators lay it. Grass lives on the nodes: a hex's
centre node and its six corners, the corners shared with the neighbours. A node's grass byte holds
the amount (1..15) and the variant (bit 4), its small-object byte the kind. A map's grass draws
from a random stream of its own, so whatever else its generator lays stays where it was."""

GREEN, DRY, REED = 1, 2, 3


def hex_nodes(x_of, col, y):
    """The seven nodes of a hex: its centre and its six corners."""
    x = x_of(col, y)
    cx, cy = 2 * x - y + 1, x + y + 1
    return [(cx + dx, cy + dy) for dx, dy in ((0, 0), (0, -1), (1, 0), (1, 1), (0, 1), (-1, 0),
                                              (-1, -1))]


def neighbours(x_of, col, y):
    """The six hexes about a hex, as hex columns and rows (some may lie beyond the map)."""
    x = x_of(col, y)
    for dx, dy in ((0, -1), (1, 0), (1, 1), (0, 1), (-1, 0), (-1, -1)):
        ny = y + dy
        yield x + dx - (ny + 1) // 2, ny


class NodeGrass:
    def __init__(self, m, rng):
        self.m = m
        self.rng = rng
        self.nodes = {}  # node -> (kind, amount, variant)

    def meadow(self, kind, mc, my, r, fits):
        """A round meadow of `kind` about hex column `mc`, row `my`, `r` hexes across its radius,
        on the hexes where `fits(col, y)`: thick in the middle, thinning to the edge, each node a
        little different. A node keeps the thicker of two meadows' grass."""
        for y in range(my - r, my + r + 1):
            for col in range(mc - r, mc + r + 1):
                d2 = (col - mc) ** 2 + (y - my) ** 2
                if d2 > r * r or not fits(col, y):
                    continue
                base = 15 - 9 * d2 // (r * r)
                for node in hex_nodes(self.m.x_of, col, y):
                    amount = max(3, min(15, base + self.rng.randrange(-2, 2)))
                    old = self.nodes.get(node)
                    if not old or old[1] < amount:
                        self.nodes[node] = (kind, amount, self.rng.randrange(2))

    def shore(self, hexes, water, kind=REED):
        """Tall grass of `kind` (reeds) on the hexes of `hexes` that are not `water` but touch it."""
        for col, y in hexes:
            if water(col, y) or not any(water(c, yy) for c, yy in neighbours(self.m.x_of, col, y)):
                continue
            for node in hex_nodes(self.m.x_of, col, y):
                self.nodes[node] = (kind, 11 + self.rng.randrange(5), 0)

    def write(self):
        """The map's NODES section: a line of node cells for each node row that has grass."""
        line, packed = self.m.line, self.m.packed
        line("NODES")
        rows = {}
        for (nx, ny), g in self.nodes.items():
            rows.setdefault(ny, {})[nx] = g
        for ny in sorted(rows):
            row = rows[ny]
            x1, x2 = min(row), max(row)
            line("LINE %d %d %d" % (ny, x1, x2), 1)
            cells = []
            for nx in range(x1, x2 + 1):
                g = row.get(nx)
                cells.append(packed([("t", g[1] | g[2] << 4), ("o", g[0] << 1)]) if g else '""')
            for i in range(0, len(cells), 15):
                line(" ".join(cells[i:i + 15]), 2)
        line("END_OF_NODES")
        line("")
