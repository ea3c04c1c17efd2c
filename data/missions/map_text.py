"""The text form of a map stream as the demo maps' generators write it: lines with indentation,
hex columns turned into the stream's x, packed hex parameters, units and map areas."""


class MapText:
    def __init__(self):
        self.out = []
        self.number = 0

    def line(self, s, indent=0):
        self.out.append("  " * indent + s)

    @staticmethod
    def x_of(col, y):
        return (y + 1) // 2 + col

    @staticmethod
    def packed(pairs):
        digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        s = ""
        for letter, v in pairs:
            s += letter + (digits[v] if v < 62 else "#" + digits[v // 16] + digits[v % 16])
        return s if s else '""'

    # A unit numbered in order: its kind ("HUMAN", "VEHICLE", "BUILDING", "CRATE"), hex column and
    # row, side, nation, hit points and the lines of its kind's block.
    def unit(self, kind, col, y, side, nation, hp, body, facing=0, ident=None):
        self.number += 1
        self.line("UNIT %d" % self.number, 1)
        self.line(kind, 1)
        self.line("DEFINITION", 2)
        if ident:
            self.line("IDENT %s" % ident, 3)
        self.line("POS %d %d %d" % (self.x_of(col, y), y, facing), 3)
        self.line("SIDE %d" % side, 3)
        self.line("NATION %d" % nation, 3)
        self.line("HP %d" % hp, 3)
        self.line(kind, 3)
        for b in body:
            self.line(b, 4)
        self.line("END_OF_DEFINITION", 2)
        self.line("GAME_STATE", 2)
        self.line("END_OF_GAME_STATE", 2)

    # A map area over a rectangle of hex columns c0..c1 and rows y0..y1; style 0 is not on the
    # minimap, and an area shown on the map is visible.
    def area(self, number, name, colour, style, c0, c1, y0, y1, visible=True):
        self.line("AREA %d" % number, 1)
        self.line('NAME "%s"' % name, 2)
        self.line("COLOR %06X" % colour, 2)
        self.line("COLOR_MINIMAP %d" % style, 2)
        if visible:
            self.line("VISIBLE", 2)
        x0, x1 = self.x_of(c0, y0), self.x_of(c1, y1)
        self.line("LINES %d %d %d %d" % (x0, y0, x1 - x0 + 1, y1 - y0 + 1), 2)
        for y in range(y0, y1 + 1):
            self.line('"%s"' % "".join("+" if c0 <= x - (y + 1) // 2 <= c1 else "-"
                                       for x in range(x0, x1 + 1)), 3)

    def text(self):
        return "\n".join(self.out)
