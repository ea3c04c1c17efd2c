#!/usr/bin/env python3
"""Draws the demo units' sprite sheets of Kelmfront at build time, with their attachment points.

  draw_units.py --list     prints one line per sprite set: archive path, sheet, cell width,
                           cell height and the sprite tool's options (side=, points=, unit)
  draw_units.py OUT_DIR    draws every sheet (PNG) and points file (text) into OUT_DIR

What the pictures hold follows the game's picture choices:
- people: for each of the six directions one after another, ANIM_COUNT pictures of the class
  (people.txt); the picture number within a direction is what the class's frame table and the
  animation sequences name: standing, the two walking steps, aiming to either side, lying and
  crawling, working, climbing. Each body picture carries three points: the head, the weapon and
  the back-blast. "-fal" sets hold twelve pictures a direction of the fall, the last the corpse.
- heads: 36 directions upright, then 36 bowed; the eyes lie in the first ramp.
- the tiger: ANIM_COUNT pictures a direction of the sequences a big cat runs through; its fur
  and head are side-coloured, the ramp the game fills with the tiger's skin, or with its tamer's
  side colour once it is tamed.
- vehicles: a chassis holds 36 drawing directions (10 degrees apart) flat, then the six main
  directions tilted up by 1..3 and down by 1..3; each body picture carries the driver's head,
  the weapon, six wheel positions and the special point. Wheels turn in three phases, tracks and
  hover pads hold 72 pictures a phase; engines and control equipment follow the body's numbers.
  A weapon's mount and barrel are side-coloured, on a vehicle as on a building.
  The mastodon holds 89 pictures a direction (74 living, 15 dying) and its rider set the lower
  rider on the same numbers, then the upper body for the 36 weapon directions at rest and firing.
- buildings: the construction steps, then per damage level a plain and a working look, in the
  order of the phases in rules_src/buildings_anim.txt; the turret's head in 36 aim directions,
  with its weapon's mount.
Only the standard library is used.
"""
import math
import os
import struct
import sys
import zlib

PEOPLE = [
    # symbol, anim_count, frame-table row, tool colour, skin
    ("u-m-sol", 140, 1, (60, 60, 64), (230, 180, 140)),
    ("u-m-eng", 140, 2, (170, 110, 40), (230, 180, 140)),
    ("u-m-mec", 140, 3, (160, 160, 170), (220, 170, 130)),
    ("u-m-sci", 140, 4, (90, 220, 120), (235, 190, 150)),
    ("a-m-noble", 140, 11, (230, 230, 240), (190, 140, 100)),
    ("apeman", 140, 12, (110, 70, 30), (150, 110, 80)),
]
TIGER_COUNT = 87
# The frame table rows the demo classes use: T0..T8 as (first, count).
ROWS = {
    1: [(0, 1), (8, 16), (1, 4), (25, 6), (0, 1), (32, 16), (52, 1), (82, 1), (76, 6)],
    2: [(0, 1), (8, 16), (1, 4), (25, 6), (44, 1), (45, 16), (0, 1), (33, 1), (0, 1)],
    3: [(0, 1), (8, 16), (1, 4), (25, 6), (0, 1), (8, 16), (0, 1), (36, 1), (40, 12)],
    4: [(0, 1), (8, 16), (1, 4), (25, 6), (0, 1), (8, 16), (0, 1), (32, 1), (0, 1)],
    11: [(87, 1), (93, 16), (88, 4), (110, 6), (0, 1), (0, 1), (0, 1), (57, 16), (8, 16)],
    12: [(0, 1), (8, 16), (1, 4), (0, 1), (0, 1), (0, 1), (0, 1), (66, 1), (0, 1)],
}
# chassis symbol, cell size, kind ("car", "tank", "crawler", "behemoth", "turret", "mastodon")
CHASSIS = [
    ("ch_light", 64, 52, "car"),
    ("ch_medium", 72, 58, "tank"),
    ("ch_heavy", 80, 64, "tank"),
    ("ch_siege", 88, 70, "crawler"),
    ("ch_behemoth", 112, 88, "behemoth"),
    ("ch_beh_turret", 72, 58, "turret"),
    ("ch_mastodont", 96, 80, "mastodon"),
]
ENGINES = ["eng_comb", "eng_solar", "eng_kelm"]
CONTROLS = ["ctl_man", "ctl_rem", "ctl_comp", "ctl_rider"]
WEAPONS = ["wp_mgun", "wp_rocket", "wp_laser", "wp_cargo", "wp_beh_gun", "wp_beh_rocket", "wp_beh_flak", "wp_beh_body",
           "wp_tusks"]
WEAPON_PICTURES = 684  # 36 directions, the tilted variants and two discharge series
WHEELS = [("wheel_small", 1, 4), ("wheel_big", 1, 6), ("track_light", 2, 0), ("hover_pad", 4, 0)]
# building ident, construction steps, has an occupied look, body colour
BUILDINGS = [
    ("depot", 3, (170, 150, 110)), ("lab", 3, (150, 170, 190)), ("lab_adv", 3, (140, 160, 200)),
    ("factory", 4, (150, 140, 130)), ("ext_track", 2, (130, 130, 120)),
    ("solar", 2, (90, 110, 170)), ("bunker", 3, (120, 120, 110)),
    ("lab_basic", 2, (160, 170, 180)), ("wall", 0, (140, 140, 140)),
    ("turret", 2, (110, 115, 105)),
]
WALL_PICTURES = 16
# The turret's head over its roof (its own set a-turret_1, picture d + 1 aimed at 10 d degrees):
# a pink dome with a dark slit the way it aims, its weapon mounted on the dome's top.
TURRET_HEAD = (230, 60, 160, 255)
TURRET_MOUNT = (0, -2, 8)
# Building pictures are 96 x 80 about the building's hex; the factory's is wider, for its bay two
# hexes along its axis.
BUILDING_CELLS = {"factory": (144, 80)}
HEADS = range(1, 10)

SHADOW = (0, 0, 0, 255)
SIDE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
GREY = (150, 150, 150, 255)
DARK = (40, 40, 44, 255)


class Sheet:
    def __init__(self, count, cw, ch, cols=24):
        self.cw, self.ch = cw, ch
        # Every cell of the sheet is a picture: the columns divide the count.
        self.cols = max(d for d in range(1, min(cols, count) + 1) if count % d == 0)
        self.rows = (count + self.cols - 1) // self.cols
        self.w, self.h = self.cols * cw, self.rows * ch
        self.px = bytearray(self.w * self.h * 4)
        self.count = count

    def cell(self, i):
        return Cell(self, (i % self.cols) * self.cw, (i // self.cols) * self.ch)

    def save(self, path):
        raw = bytearray()
        stride = self.w * 4
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]

        def chunk(tag, data):
            return (struct.pack(">I", len(data)) + tag + data +
                    struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


class Cell:
    """Drawing in one cell, coordinates relative to the cell's centre."""

    def __init__(self, sheet, x0, y0):
        self.s, self.x0, self.y0 = sheet, x0, y0
        self.cx, self.cy = sheet.cw // 2, sheet.ch // 2

    def span(self, y, xa, xb, rgba):
        s = self.s
        py = int(math.floor(y + self.cy))
        if py < 0 or py >= s.ch:
            return
        a = max(0, int(math.ceil(xa + self.cx - 0.5)))
        b = min(s.cw - 1, int(math.floor(xb + self.cx - 0.5)))
        if a > b:
            return
        row = ((self.y0 + py) * s.w + self.x0) * 4
        colour = bytes(rgba) if len(rgba) == 4 else bytes(rgba) + b"\xff"
        s.px[row + a * 4:row + (b + 1) * 4] = colour * (b - a + 1)

    def ellipse(self, ex, ey, rx, ry, rgba):
        if rx <= 0 or ry <= 0:
            return
        for py in range(int(math.floor(ey - ry - 1)), int(math.ceil(ey + ry + 1)) + 1):
            y = py + 0.5
            t = (y - ey) / ry
            if abs(t) > 1:
                continue
            dx = rx * math.sqrt(1 - t * t)
            self.span(py, ex - dx, ex + dx, rgba)

    def polygon(self, pts, rgba):
        ys = [p[1] for p in pts]
        for py in range(int(math.floor(min(ys))) - 1, int(math.ceil(max(ys))) + 1):
            y = py + 0.5
            xs = []
            for i in range(len(pts)):
                (x1, y1), (x2, y2) = pts[i], pts[i - 1]
                if (y1 > y) != (y2 > y):
                    xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                self.span(py, xs[k], xs[k + 1], rgba)

    def line(self, x1, y1, x2, y2, width, rgba):
        dx, dy = x2 - x1, y2 - y1
        n = math.hypot(dx, dy) or 1
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.polygon([(x1 + ox, y1 + oy), (x2 + ox, y2 + oy), (x2 - ox, y2 - oy),
                      (x1 - ox, y1 - oy)], rgba)


def view(angle_deg, fx, fy, squash=0.6):
    """A point drawn with 'forward' = up, turned to angle_deg (0 up, clockwise), squashed."""
    a = math.radians(angle_deg)
    return (fx * math.cos(a) - fy * math.sin(a), (fx * math.sin(a) + fy * math.cos(a)) * squash)


def rgba(c):
    return (c[0], c[1], c[2], 255)


# ---------------------------------------------------------------- people


def pose_of(row, p):
    """What picture p (1-based within a direction) of frame-table row `row` shows."""
    t = ROWS[row]

    def inside(k, extra=0):
        f, c = t[k]
        return f + 1 <= p <= f + c + extra

    if inside(3, 1) and t[3] != (0, 1):
        return ("aim", p - t[3][0] - 3)
    if row == 1 and inside(8):
        return ("crawl_aim", p - t[8][0] - 3)
    if inside(1) or inside(5) or (inside(8) and t[8][1] > 1):
        for k in (1, 5, 8):
            if inside(k):
                return ("walk", (p - t[k][0] - 1) / t[k][1])
    if 51 <= p <= 72 or (t[6] != (0, 1) and p == t[6][0] + 1):
        return ("crawl", (p - 51) / 22.0)
    if p == 1 or p == t[0][0] + 1:
        return ("stand", 0)
    return ("work", p)


def person_cell(b, s, sh, facing_deg, pose, tool, skin, fall=0.0):
    """One human picture; returns the head, weapon and back-blast points."""
    kind, v = pose
    a = facing_deg
    lying = kind in ("crawl", "crawl_aim") or fall >= 1.0
    tilt = 1.0 if lying else fall
    if tilt > 0:
        # A falling or lying figure: the body laid along the facing, shrinking in height.
        sh.ellipse(2, 12, 10, 4, SHADOW)
        head = view(a, 0, -11 * tilt)
        leg_off = 3 * math.sin(2 * math.pi * v) if kind == "crawl" else 0
        for leg in (-1, 1):
            fx, fy = view(a, leg * 3, 10 * tilt + leg * leg_off)
            b.ellipse(fx, 10 + fy - 3 * (1 - tilt), 2, 2, DARK)
        bx, by = view(a, 0, 2 * tilt)
        b.ellipse(bx, 8 + by - 10 * (1 - tilt), 7, 5 + 3 * (1 - tilt), GREY)
        s.ellipse(bx, 8 + by - 10 * (1 - tilt), 7, 5 + 3 * (1 - tilt), SIDE)
        hx, hy = head
        b.ellipse(hx, 6 + hy - 16 * (1 - tilt), 4, 4, rgba(skin))
        if kind == "crawl_aim":
            ta = a + 10 * v
            x1, y1 = view(ta, 0, -6)
            x2, y2 = view(ta, 0, -16)
            b.line(x1, 8 + y1, x2, 8 + y2, 2, rgba(tool))
            return (int(hx), int(6 + hy), 8), (int(x2), int(8 + y2), 6), (int(-x2), int(8 - y2), 6)
        return (int(hx), int(6 + hy - 16 * (1 - tilt)), 10), (0, 6, 6), (0, 6, 6)
    sh.ellipse(3, 14, 9, 4, SHADOW)
    swing = math.sin(2 * math.pi * v * 2) if kind == "walk" else 0.0
    for leg in (-1, 1):
        lift = 3 * max(0.0, swing * leg)
        fx, fy = view(a, leg * 4, 4 * swing * leg)
        b.polygon([(fx - 2, 8 + fy - lift), (fx + 2, 8 + fy - lift), (fx + 2, 14 + fy - lift),
                   (fx - 2, 14 + fy - lift)], DARK)
    # The tool or weapon the way the unit faces (aiming: turned by the picture's step).
    ta = a + (10 * v if kind == "aim" else 0)
    raise_ = 0
    if kind == "work":
        raise_ = 4 * math.sin(v * 1.3)
    x1, y1 = view(ta, 4, -2)
    x2, y2 = view(ta, 4, -15)
    b.line(x1, 2 + y1 - raise_, x2, 2 + y2 - raise_, 3, rgba(tool))
    b.ellipse(0, 3, 8, 7, GREY)
    s.ellipse(0, 3, 8, 7, SIDE)
    b.ellipse(0, -9, 5, 5, rgba(skin))
    hx, hy = view(a, 0, -4)
    b.ellipse(hx, -9 + hy, 1.6, 1.6, DARK)
    weapon = (int(round(x2)), int(round(2 + y2 - raise_)), 18)
    blast = (int(round(-x2)), int(round(2 - y2)), 18)
    return (0, -14, 24), weapon, blast


def people_sets(out, listing):
    for symbol, count, row, tool, skin in PEOPLE:
        base = f"people/{symbol}"
        listing.append((f"people/{symbol}.gmz", base + ".png", 32, 40,
                        [f"side={base}-side.png", f"points={base}.points", "unit"]))
        listing.append((f"people/{symbol}.gms", base + "-shadow.png", 32, 40, []))
        # The dying palette gets the head's colour list in its ramps 1..145 (an apeman's in
        # ramps 1..73), so a falling body keeps entries 1..168 free.
        listing.append((f"people/{symbol}-fal.gmz", base + "-fal.png", 32, 40,
                        [f"side={base}-fal-side.png", "unit", "hair"]))
        listing.append((f"people/{symbol}-fal.gms", base + "-fal-shadow.png", 32, 40, []))
        if out is None:
            continue
        n = 6 * count
        body, side, shadow = Sheet(n, 32, 40), Sheet(n, 32, 40), Sheet(n, 32, 40)
        points = []
        for d in range(6):
            for p in range(1, count + 1):
                i = d * count + p - 1
                pts = person_cell(body.cell(i), side.cell(i), shadow.cell(i), 60 * d,
                                  pose_of(row, p), tool, skin)
                points.append(" ".join(f"{x} {y} {z}" for x, y, z in pts))
        body.save(os.path.join(out, base + ".png"))
        side.save(os.path.join(out, base + "-side.png"))
        shadow.save(os.path.join(out, base + "-shadow.png"))
        with open(os.path.join(out, base + ".points"), "w") as f:
            f.write("\n".join(points) + "\n")
        fb, fs, fsh = Sheet(72, 32, 40), Sheet(72, 32, 40), Sheet(72, 32, 40)
        for d in range(6):
            for k in range(1, 13):
                i = d * 12 + k - 1
                person_cell(fb.cell(i), fs.cell(i), fsh.cell(i), 60 * d, ("stand", 0), tool,
                            skin, fall=min(1.0, k / 11.0))
        fb.save(os.path.join(out, base + "-fal.png"))
        fs.save(os.path.join(out, base + "-fal-side.png"))
        fsh.save(os.path.join(out, base + "-fal-shadow.png"))


def tiger_sets(out, listing):
    listing.append(("people/tiger.gmz", "people/tiger.png", 40, 40,
                    ["side=people/tiger-side.png", "unit"]))
    listing.append(("people/tiger.gms", "people/tiger-shadow.png", 40, 40, []))
    listing.append(("people/tiger-fal.gmz", "people/tiger-fal.png", 40, 40, ["unit"]))
    listing.append(("people/tiger-fal.gms", "people/tiger-fal-shadow.png", 40, 40, []))
    if out is None:
        return
    # The fall: the cat rolls onto its side over twelve pictures a direction.
    fall, fall_shadow = Sheet(72, 40, 40), Sheet(72, 40, 40)
    for d in range(6):
        for k in range(1, 13):
            i = d * 12 + k - 1
            a = 60 * d
            t = min(1.0, k / 11.0)
            fall_shadow.cell(i).ellipse(3, 8, 12, 5, SHADOW)
            pts = [view(a, x, y) for x, y in ((-5, -11), (5, -11), (5, 11), (-5, 11))]
            fall.cell(i).polygon([(x * (1 + t * 0.4), 2 + y + 4 * t) for x, y in pts],
                                 (230 - int(60 * t), 140 - int(40 * t), 40, 255))
    fall.save(os.path.join(out, "people/tiger-fal.png"))
    fall_shadow.save(os.path.join(out, "people/tiger-fal-shadow.png"))
    n = 6 * TIGER_COUNT
    body, side, shadow = Sheet(n, 40, 40), Sheet(n, 40, 40), Sheet(n, 40, 40)
    fur, stripe = (230, 140, 40, 255), (40, 30, 20, 255)
    for d in range(6):
        for p in range(1, TIGER_COUNT + 1):
            i = d * TIGER_COUNT + p - 1
            b, s, sh = body.cell(i), side.cell(i), shadow.cell(i)
            a = 60 * d
            step = math.sin(2 * math.pi * p / 6.0)
            sh.polygon([view(a, x, y) for x, y in ((-6, -12), (6, -12), (6, 12), (-6, 12))],
                       SHADOW)
            for lx in (-5, 5):
                for ly in (-8, 8):
                    lift = 2 * step * (1 if lx * ly > 0 else -1)
                    cx, cy = view(a, lx, ly)
                    b.ellipse(cx, 6 + cy - max(0, lift), 2, 2, DARK)
            trunk = [(x, 2 + y) for x, y in (view(a, -5, -11), view(a, 5, -11), view(a, 5, 11),
                                              view(a, -5, 11))]
            b.polygon(trunk, fur)
            s.polygon(trunk, SIDE)
            for sy in (-6, 0, 6):
                band = [(x, 2 + y) for x, y in (view(a, -5, sy - 1), view(a, 5, sy - 1),
                                                view(a, 5, sy + 1), view(a, -5, sy + 1))]
                b.polygon(band, stripe)
                s.polygon(band, CLEAR)
            hx, hy = view(a, 0, -13)
            b.ellipse(hx, hy - (p % 5 == 0), 5, 4, fur)
            s.ellipse(hx, hy - (p % 5 == 0), 5, 4, SIDE)
    body.save(os.path.join(out, "people/tiger.png"))
    side.save(os.path.join(out, "people/tiger-side.png"))
    shadow.save(os.path.join(out, "people/tiger-shadow.png"))


def head_sets(out, listing):
    # The game fills the head's ramps 1..145 from one colour list (its first colour, the skin,
    # and skin or hair by the colour code), so the set keeps entries 1..168 free of its own
    # colours; the eyes are drawn in the first ramp and take the head's first colour.
    for sex in ("m", "w"):
        for n in HEADS:
            name = f"people/{sex}-{n}head"
            listing.append((name + ".gmz", name + ".png", 12, 12,
                            [f"side={name}-side.png", "unit", "hair"]))
            if out is None:
                continue
            sheet, side = Sheet(72, 12, 12, cols=36), Sheet(72, 12, 12, cols=36)
            hair = (60 + 15 * n, 40 + 10 * n, 20, 255) if sex == "m" else (200, 160, 60, 255)
            for i in range(72):
                c, s = sheet.cell(i), side.cell(i)
                a = 10 * (i % 36)
                bow = 1 if i >= 36 else 0
                c.ellipse(0, bow, 4, 4, (220, 175, 135, 255))
                hx, hy = view(a, 0, 3)
                c.ellipse(-hx, -1 + bow - hy, 3, 2, hair)
                fx, fy = view(a, 0, -3)
                c.ellipse(fx, bow + fy, 1, 1, DARK)
                s.ellipse(fx, bow + fy, 1, 1, SIDE)
            sheet.save(os.path.join(out, name + ".png"))
            side.save(os.path.join(out, name + "-side.png"))


# ---------------------------------------------------------------- vehicles


def body_pictures():
    """The (angle in degrees, tilt) of chassis pictures 1..72."""
    pics = [(10 * ss, 0) for ss in range(36)]
    for t in (1, 2, 3):
        pics += [(60 * d, t) for d in range(6)]
    for t in (1, 2, 3):
        pics += [(60 * d, -t) for d in range(6)]
    return pics


def hull_points(kind, k):
    """The chassis outline half width, half length, and the six wheel positions (forward up)."""
    if kind == "car":
        w, l = 9 * k, 16 * k
        wheels = [(-w, -l + 4), (w, -l + 4), (-w, l - 4), (w, l - 4), (-w, 0), (w, 0)]
    else:
        w, l = 10 * k, 18 * k
        wheels = [(-w, 0), (w, 0), (-w, -l + 4), (w, -l + 4), (-w, l - 4), (w, l - 4)]
    return w, l, wheels


def chassis_sets(out, listing):
    for symbol, cw, ch, kind in CHASSIS:
        base = f"vehicles/p-{symbol}"
        # An animal's chassis palette gets its skin in the second ramp too.
        animal = ["unit"] if kind == "mastodon" else []
        listing.append((base + ".gmz", base + ".png", cw, ch,
                        [f"side={base}-side.png", f"points={base}.points"] + animal))
        listing.append((base + ".gms", base + "-shadow.png", cw, ch, []))
        if out is None:
            continue
        k = cw / 64.0
        if kind == "mastodon":
            mastodon(out, base, cw, ch)
            continue
        pics = body_pictures() if kind != "behemoth" else [(10 * ss, 0) for ss in range(36)]
        body, side, shadow = Sheet(len(pics), cw, ch), Sheet(len(pics), cw, ch), Sheet(
            len(pics), cw, ch)
        points = []
        w, l, wheels = hull_points(kind, k)
        for i, (a, t) in enumerate(pics):
            b, s, sh = body.cell(i), side.cell(i), shadow.cell(i)
            lift = lambda fy: -t * 2 * (-fy / l)  # the front rises with an upward tilt
            outline = [(-w, -l), (w, -l), (w, l), (-w, l)]
            shp = [view(a, x, y, 0.7) for x, y in outline]
            sh.polygon([(x + 4, y + 5) for x, y in shp], SHADOW)
            hull = [(px, py + lift(y)) for (px, py), (x, y) in zip(shp, outline)]
            b.polygon(hull, GREY)
            s.polygon(hull, SIDE)
            fx, fy = view(a, 0, -l + 3, 0.7)
            b.ellipse(fx, fy + lift(-l), 3 * k, 2 * k, (80, 140, 200, 255))  # the windscreen
            pts = []
            hx, hy = view(a, 0, l / 3, 0.7)
            pts.append((round(hx), round(hy + lift(l / 3)), 12))
            wx, wy = view(a, 0, -l / 6, 0.7)
            pts.append((round(wx), round(wy - 4 + lift(-l / 6)), 14))
            for x, y in wheels:
                vx, vy = view(a, x, y, 0.7)
                pts.append((round(vx), round(vy + 3 + lift(y)), 2))
            sx, sy = view(a, 0, l - 4, 0.7)
            pts.append((round(sx), round(sy - 6 + lift(l - 4)), 16))
            if kind == "behemoth":
                pts = [(round(view(a, 0, -l / 2 + j * l / 4, 0.7)[0]),
                        round(view(a, 0, -l / 2 + j * l / 4, 0.7)[1]) - 6, 18) for j in range(7)]
            points.append(" ".join(f"{x} {y} {z}" for x, y, z in pts))
        body.save(os.path.join(out, base + ".png"))
        side.save(os.path.join(out, base + "-side.png"))
        shadow.save(os.path.join(out, base + "-shadow.png"))
        with open(os.path.join(out, base + ".points"), "w") as f:
            f.write("\n".join(points) + "\n")


def mastodon(out, base, cw, ch):
    n = 6 * 89
    body, side, shadow = Sheet(n, cw, ch), Sheet(n, cw, ch), Sheet(n, cw, ch)
    points = []
    fur = (120, 90, 60, 255)
    for d in range(6):
        a = 60 * d
        for p in range(1, 90):
            i = d * 89 + p - 1
            b, s, sh = body.cell(i), side.cell(i), shadow.cell(i)
            dying = p >= 75
            k = (p - 74) / 15.0 if dying else 0.0
            step = math.sin(2 * math.pi * p / 6.0) if not dying else 0
            sh.ellipse(6, 14, 22, 8, SHADOW)
            if not dying:
                for lx in (-8, 8):
                    for ly in (-10, 10):
                        cx, cy = view(a, lx, ly + 2 * step * (1 if lx * ly > 0 else -1))
                        b.ellipse(cx, 12 + cy, 3, 5, DARK)
            bx, by = view(a, 0, 0)
            b.ellipse(bx, by - 4 + 10 * k, 14, 11 - 5 * k, fur)
            s.ellipse(bx, by - 4 + 10 * k, 6, 3, SIDE)
            hx, hy = view(a, 0, -18)
            b.ellipse(hx, hy - 6 + 10 * k, 7, 6, fur)
            tx, ty = view(a, 0, -26)
            b.line(hx, hy - 2 + 10 * k, tx, ty + 2 + 10 * k, 2, (240, 240, 220, 255))
            points.append(f"{round(bx)} {round(by - 14)} 20")
    body.save(os.path.join(out, base + ".png"))
    side.save(os.path.join(out, base + "-side.png"))
    shadow.save(os.path.join(out, base + "-shadow.png"))
    with open(os.path.join(out, base + ".points"), "w") as f:
        f.write("\n".join(points) + "\n")


def rider_sets(out, listing):
    """The mastodon's rider: lower part on the body's numbers, then the upper body."""
    # The game fills the control palette's first ramp with the side colour: the rider's upper
    # body wears it, his other colours lie above that ramp.
    name = "vehicles/c-ch_mastodont-ctl_rider"
    listing.append((name + ".gmz", name + ".png", 32, 32,
                    [f"side={name}-side.png", f"points={name}.points", "unit"]))
    if out is None:
        return
    n = 606
    sheet, side = Sheet(n, 32, 32), Sheet(n, 32, 32)
    points = []
    for i in range(n):
        c, s = sheet.cell(i), side.cell(i)
        p = i + 1
        if p <= 534:
            a = 60 * ((p - 1) // 89)
            x, y = view(a, 0, 2)
            c.ellipse(x, y, 5, 3, (120, 60, 40, 255))
            points.append("0 -6 4")
        else:
            zs = (p - 535) % 36
            firing = p >= 571
            c.ellipse(0, -4, 5, 6, GREY)
            s.ellipse(0, -4, 5, 6, SIDE)
            x2, y2 = view(10 * zs, 0, -12)
            c.line(0, -4, x2, y2 - 4, 2, (250, 240, 120, 255) if firing else DARK)
            s.line(0, -4, x2, y2 - 4, 2, CLEAR)
            points.append(f"0 -12 8 {round(x2)} {round(y2 - 4)} 6")
    sheet.save(os.path.join(out, name + ".png"))
    side.save(os.path.join(out, name + "-side.png"))
    with open(os.path.join(out, name + ".points"), "w") as f:
        f.write("\n".join(points) + "\n")


def part_sets(out, listing):
    """Engines and control equipment of every chassis with a body of 72 pictures. The game fills
    their palettes' first ramp with the side colour, which they leave free: their masks are
    empty and their own colours lie above it."""
    for symbol, cw, ch, kind in CHASSIS:
        if kind in ("behemoth", "mastodon"):
            continue
        k = cw / 64.0
        w, l, _ = hull_points(kind, k)
        for part, names, colour in (("e", ENGINES, (90, 90, 90, 255)),
                                    ("c", CONTROLS, (220, 200, 60, 255))):
            for nm in names:
                name = f"vehicles/{part}-{symbol}-{nm}"
                listing.append((name + ".gmz", name + ".png", cw, ch,
                                [f"side={name}-side.png"]))
                if out is None:
                    continue
                pics = body_pictures()
                sheet, side = Sheet(len(pics), cw, ch), Sheet(len(pics), cw, ch)
                for i, (a, t) in enumerate(pics):
                    c = sheet.cell(i)
                    fy = l - 5 if part == "e" else 0
                    x, y = view(a, 0, fy, 0.7)
                    c.ellipse(x, y - 3 - t * 2 * (-fy / l), 3 * k, 2 * k, colour)
                sheet.save(os.path.join(out, name + ".png"))
                side.save(os.path.join(out, name + "-side.png"))


def wheel_sets(out, listing):
    for symbol, wheeltype, radius in WHEELS:
        name = f"vehicles/{symbol}"
        listing.append((name + ".gmz", name + ".png", 16, 16, [f"points={name}.points"]))
        if out is None:
            continue
        count = 108 if wheeltype == 1 else 216
        sheet = Sheet(count, 16, 16, cols=36)
        points = []
        for i in range(count):
            c = sheet.cell(i)
            phase = i // 36 if wheeltype == 1 else i // 72
            if wheeltype == 1:
                a = 10 * (i % 36)
                c.ellipse(0, 0, max(1.5, radius * abs(math.sin(math.radians(a + 90)))) * 0.8,
                          radius * 0.7, DARK)
                sx, sy = view(a + 90, 0, radius * 0.5 * (phase - 1))
                c.ellipse(sx * 0.3, sy, 1, 1, (120, 120, 120, 255))
            elif wheeltype == 2:
                c.ellipse(0, 0, 3, 5, DARK)
                c.ellipse(0, -3 + 3 * phase, 2, 1, (90, 90, 90, 255))
            else:
                c.ellipse(0, 0, 5, 3, (60, 60, 90, 255))
                c.ellipse(0, 0, 2 + phase, 1, (140, 200, 255, 255))
            points.append("0 0 2")
        sheet.save(os.path.join(out, name + ".png"))
        with open(os.path.join(out, name + ".points"), "w") as f:
            f.write("\n".join(points) + "\n")


def weapon_sets(out, listing):
    # A vehicle's or building's weapon palette gets the side colour in its first ramp: the mount
    # and the barrel are side-coloured (the sheet's greys choose the shades, the mount the ramp's
    # brightest, the barrel a darker one); the discharge keeps its own colour.
    for symbol in WEAPONS:
        name = f"vehicles/{symbol}"
        listing.append((name + ".gmz", name + ".png", 32, 32,
                        [f"side={name}-side.png", f"points={name}.points"]))
        if out is None:
            continue
        sheet = Sheet(WEAPON_PICTURES, 32, 32, cols=36)
        side = Sheet(WEAPON_PICTURES, 32, 32, cols=36)
        points = []
        for i in range(WEAPON_PICTURES):
            c, s = sheet.cell(i), side.cell(i)
            a = 10 * (i % 36)
            x2, y2 = view(a, 0, -13, 0.7)
            c.ellipse(0, 0, 4, 3, (200, 200, 204, 255))
            s.ellipse(0, 0, 4, 3, SIDE)
            c.line(0, -1, x2, y2 - 1, 2, (100, 100, 104, 255))
            s.line(0, -1, x2, y2 - 1, 2, SIDE)
            if i >= 216:
                c.ellipse(x2, y2 - 1, 2, 2, (255, 220, 90, 255))
                s.ellipse(x2, y2 - 1, 2, 2, CLEAR)
            points.append(f"{round(x2)} {round(y2 - 1)} 4 {round(x2 * 0.8)} {round(y2 - 1)} 4")
        sheet.save(os.path.join(out, name + ".png"))
        side.save(os.path.join(out, name + "-side.png"))
        with open(os.path.join(out, name + ".points"), "w") as f:
            f.write("\n".join(points) + "\n")


# ---------------------------------------------------------------- buildings


def factory_bay(c, shadow, colour, height):
    """The factory's vehicle bay: a lower wing out of the hall along the factory's axis, over the
    hex two steps along it (hex (2, 0) lies 56 pixels right of the picture's centre), with the
    gate through which vehicles drive in to be recycled; drawn before the hall, which hides its
    inner end."""
    rise = height * 2 / 3
    shadow.polygon([(34, 10), (70, 10), (78, 20), (42, 20)], SHADOW)
    c.polygon([(30, 12), (68, 12), (68, 12 - rise), (30, 12 - rise)], colour)
    c.polygon([(30, 12 - rise), (68, 12 - rise), (62, 4 - rise), (30, 4 - rise)],
              tuple(min(255, ch_ + 30) for ch_ in colour[:3]) + (255,))
    if height >= 20:
        c.polygon([(50, 12), (64, 12), (64, 12 - rise * 0.7), (50, 12 - rise * 0.7)], DARK)


def building_sets(out, listing):
    for ident, steps, colour in BUILDINGS:
        base = f"buildings/Us/b-{ident}/b-{ident}"
        sheet_name = f"buildings/Us/b-{ident}"
        cw, ch = BUILDING_CELLS.get(ident, (96, 80))
        listing.append((base + ".gmz", sheet_name + ".png", cw, ch,
                        [f"side={sheet_name}-side.png"]))
        listing.append((base + ".gms", sheet_name + "-shadow.png", cw, ch, []))
        if out is None:
            continue
        # Construction steps 1..steps, then per damage level 1..3 the plain and working look.
        looks = [("build", k) for k in range(1, steps + 1)]
        if ident == "wall":
            looks = [("wall", k) for k in range(WALL_PICTURES)]
        else:
            for level in (1, 2, 3):
                looks += [("main", level), ("working", level)]
        n = len(looks)
        body, side, shadow = Sheet(n, cw, ch, cols=8), Sheet(n, cw, ch, cols=8), Sheet(
            n, cw, ch, cols=8)
        for i, (look, v) in enumerate(looks):
            b, s, sh = body.cell(i), side.cell(i), shadow.cell(i)
            if look == "wall":
                a = 30 * v
                x, y = view(a, 0, 14)
                b.line(-x, -y, x, y, 6, rgba(colour))
                s.line(-x, -y - 3, x, y - 3, 2, SIDE)
                sh.line(-x + 4, -y + 4, x + 4, y + 4, 6, SHADOW)
                continue
            height = 24 if look != "build" else 24 * v / (steps + 0.5)
            sh.polygon([(-30, 10), (34, 10), (44, 24), (-20, 24)], SHADOW)
            shade = 1.0 - 0.2 * ((v - 1) if look != "build" else 0)
            c = tuple(int(ch_ * shade) for ch_ in colour) + (255,)
            if ident == "factory":
                factory_bay(b, sh, c, height)
            b.polygon([(-34, 18), (34, 18), (34, 18 - height), (-34, 18 - height)], c)
            b.polygon([(-34, 18 - height), (34, 18 - height), (26, 8 - height),
                       (-26, 8 - height)], (min(255, c[0] + 30), min(255, c[1] + 30),
                                            min(255, c[2] + 30), 255))
            s.polygon([(-34, 16 - height), (34, 16 - height), (34, 12 - height),
                       (-34, 12 - height)], SIDE)
            if look == "build":
                for x in range(-34, 35, 12):
                    b.line(x, 18, x, -10, 1, (110, 80, 40, 255))
            if look == "working":
                b.ellipse(0, 14 - height / 2, 6, 4, (255, 230, 120, 255))
            if look != "build" and v >= 2:
                b.line(-20, 16, -8, 4, 2, DARK)
            if look != "build" and v >= 3:
                b.line(10, 16, 24, 0, 2, DARK)
        body.save(os.path.join(out, sheet_name + ".png"))
        side.save(os.path.join(out, sheet_name + "-side.png"))
        shadow.save(os.path.join(out, sheet_name + "-shadow.png"))

    turret_head(out, listing)


def turret_head(out, listing):
    """The turret's head: 36 pictures a full turn, each with the weapon's mount and the gunner's
    head point. The head is bare metal: the side colour it shows is its weapon's. Its side mask
    marks nothing, which keeps the head's own colours off the palette's side ramp, the ramp the
    game fills with the owner's colour."""
    name = "buildings/Us/b-turret/a-turret_1"
    listing.append((name + ".gmz", name + ".png", 48, 40,
                    [f"side={name}-side.png", f"points={name}.points"]))
    if out is None:
        return
    sheet, side = Sheet(36, 48, 40, cols=36), Sheet(36, 48, 40, cols=36)
    points = []
    for d in range(36):
        c = sheet.cell(d)
        c.ellipse(0, 0, 10, 7, TURRET_HEAD)
        x, y = view(10 * d, 0, -9, 0.7)
        c.line(0, 0, x, y, 2, DARK)
        points.append("%d %d %d 0 0 4" % TURRET_MOUNT)
    sheet.save(os.path.join(out, name + ".png"))
    side.save(os.path.join(out, name + "-side.png"))
    with open(os.path.join(out, name + ".points"), "w") as f:
        f.write("\n".join(points) + "\n")


# ---------------------------------------------------------------- extras


def extra_sets(out, listing):
    """Blood pools (growing), the carried crates and the placeholder figure with its glyphs."""
    for k in range(1, 5):
        name = f"misc/krev{k}"
        listing.append((name + ".gmz", name + ".png", 24, 16, []))
        if out is not None:
            # One picture per litre, and one more for the pool's full size: a corpse's blood
            # (at most 12 litres) is drawn with picture litres + 1.
            sheet = Sheet(13, 24, 16)
            for i in range(13):
                sheet.cell(i).ellipse(0, 0, 2 + i * 0.8, 1 + i * 0.4, (120 + 30 * (k - 1) % 100,
                                                                       10, 10, 255))
            sheet.save(os.path.join(out, name + ".png"))
    for nation in range(4):
        for sex in (1, 2):
            for material in (1, 2, 3):
                name = f"people/bedna-{nation}{sex}{material}"
                listing.append((name + ".gmz", name + ".png", 32, 40, []))
                listing.append((name + ".gms", name + "-shadow.png", 32, 40, []))
                if out is None:
                    continue
                body, shadow = Sheet(108, 32, 40), Sheet(108, 32, 40)
                colour = [(170, 120, 60, 255), (60, 60, 60, 255), (90, 200, 90, 255)][material - 1]
                for i in range(108):
                    a = 60 * (i // 18)
                    x, y = view(a, 0, -6)
                    body.cell(i).polygon([(x - 4, y - 12), (x + 4, y - 12), (x + 4, y - 5),
                                          (x - 4, y - 5)], colour)
                    shadow.cell(i).ellipse(x + 3, y + 6, 4, 2, SHADOW)
                body.save(os.path.join(out, name + ".png"))
                shadow.save(os.path.join(out, name + "-shadow.png"))
    # The placeholder figure's palette gets the side colour, the skin and the hair in its first
    # three ramps: its grey body wears the side colour, its other colours lie above them.
    listing.append(("people/dummy_people.gmz", "people/dummy_people.png", 32, 40,
                    ["side=people/dummy_people-side.png", "unit", "hair"]))
    listing.append(("misc/dummy_chars.gmz", "misc/dummy_chars.png", 8, 8, []))
    if out is None:
        return
    figure, figure_side = Sheet(9, 32, 40), Sheet(9, 32, 40)
    for i in range(9):
        c = figure.cell(i)
        if i < 6:
            x, y = view(60 * i, 0, -10)
            c.line(0, 4, x, 4 + y, 2, DARK)
        elif i == 6:
            c.ellipse(0, -14, 3, 3, (255, 220, 90, 255))
        else:
            c.ellipse(0, 4, 7, 9, GREY if i == 7 else (200, 150, 200, 255))
            if i == 7:
                figure_side.cell(i).ellipse(0, 4, 7, 9, SIDE)
    figure.save(os.path.join(out, "people/dummy_people.png"))
    figure_side.save(os.path.join(out, "people/dummy_people-side.png"))
    glyphs = Sheet(26, 8, 8, cols=26)
    # The digits 0..9 (pictures 1..10) in seven segments over pixel columns 2..5 and rows 1..7:
    # a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
    segments = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg",
                "abcdfg"]
    white = (255, 255, 255, 255)

    def pixels(c, col, row0, row1):
        for row in range(row0, row1 + 1):
            c.span(row - 4, col - 3.5, col - 3.5, white)

    for g in range(26):
        c = glyphs.cell(g)
        if g < 10:
            for seg in segments[g]:
                if seg in "adg":
                    row = {"a": 1, "g": 4, "d": 7}[seg]
                    c.span(row - 4, -1.5, 1.5, white)
                else:
                    col = 2 if seg in "ef" else 5
                    pixels(c, col, 1 if seg in "bf" else 4, 4 if seg in "bf" else 7)
        else:
            # The slash and the class glyphs are bars.
            c.line(-3, 3, 3, -3, 1, white)
    glyphs.save(os.path.join(out, "misc/dummy_chars.png"))


def sets(out):
    listing = []
    for make in (people_sets, tiger_sets, head_sets, chassis_sets, rider_sets, part_sets,
                 wheel_sets, weapon_sets, building_sets, extra_sets):
        make(out, listing)
    return listing


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        for path, sheet, cw, ch, options in sets(None):
            print("|".join([path, sheet, str(cw), str(ch)] + options))
        return
    if len(sys.argv) != 2:
        sys.exit("usage: draw_units.py --list | OUT_DIR")
    out = sys.argv[1]
    sets(out)
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("drawn\n")


if __name__ == "__main__":
    main()
