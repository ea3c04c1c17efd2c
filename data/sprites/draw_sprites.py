#!/usr/bin/env python3
"""Draws the demo's shared sprite pictures of Kelmfront as PNG sheets (run once by hand; the PNGs
are kept): particles, building effects, the cursor, selection overlays, crates, obstacles, the
muzzle flashes and the map marks (order-target markers, waypoint flag, marker symbols, the
placement ghosts and their entrance mark). The units' sheets are drawn at build time by
draw_units.py.

Each sheet is a grid of cells, one picture per cell, left to right and top to bottom; the build's
sprite tool (kelm_mksprites) turns a sheet into a sprite set. A "-shadow" sheet is the shadow
set's picture. Only the standard library is used (zlib for the PNG data).
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Sheet:
    def __init__(self, cols, rows, cw, ch):
        self.cw, self.ch, self.w, self.h = cw, ch, cols * cw, rows * ch
        self.px = [[(0, 0, 0, 0)] * self.w for _ in range(self.h)]

    def cell(self, i):
        cols = self.w // self.cw
        return Cell(self, (i % cols) * self.cw, (i // cols) * self.ch)

    def save(self, name):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)
        def chunk(tag, data):
            return (struct.pack(">I", len(data)) + tag + data +
                    struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        path = os.path.join(HERE, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


class Cell:
    """Drawing in one cell, in coordinates relative to the cell's centre."""

    def __init__(self, sheet, x0, y0):
        self.s, self.x0, self.y0 = sheet, x0, y0
        self.cx, self.cy = sheet.cw / 2, sheet.ch / 2

    def plot(self, x, y, rgba):
        if 0 <= x < self.s.cw and 0 <= y < self.s.ch:
            self.s.px[self.y0 + y][self.x0 + x] = rgba

    def fill(self, inside, rgba):
        for y in range(self.s.ch):
            for x in range(self.s.cw):
                if inside(x + 0.5 - self.cx, y + 0.5 - self.cy):
                    self.plot(x, y, rgba)

    def ellipse(self, ex, ey, rx, ry, rgba):
        self.fill(lambda x, y: ((x - ex) / rx) ** 2 + ((y - ey) / ry) ** 2 <= 1, rgba)

    def polygon(self, pts, rgba):
        def inside(x, y):
            c = False
            for i in range(len(pts)):
                (x1, y1), (x2, y2) = pts[i], pts[i - 1]
                if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                    c = not c
            return c
        self.fill(inside, rgba)


def rotate(pts, facing, ox=0.0, oy=0.0, squash=1.0):
    """Turns points drawn facing up by the facing's angle; squash flattens y for the view."""
    a = math.radians(60 * facing)
    out = []
    for x, y in pts:
        rx = x * math.cos(a) - y * math.sin(a)
        ry = x * math.sin(a) + y * math.cos(a)
        out.append((rx + ox, ry * squash + oy))
    return out


def rect(x1, y1, x2, y2):
    return [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]


SKIN = (230, 180, 140, 255)
DARK = (40, 40, 44, 255)
TUNIC = (150, 150, 150, 255)  # grey shading; the side mask turns it into the player's colour
SIDE = (255, 255, 255, 255)
SHADOW = (0, 0, 0, 255)


def particle(name, colours):
    """Four frames of a particle cloud's image: a round blob that fades from its middle out."""
    sheet = Sheet(4, 1, 16, 16)
    for frame, (r, g, b, a) in enumerate(colours):
        c = sheet.cell(frame)
        radius = 3 + 1.5 * frame
        for y in range(16):
            for x in range(16):
                d = math.hypot(x + 0.5 - 8, y + 0.5 - 8) / radius
                if d < 1:
                    c.plot(x, y, (r, g, b, int(a * (1 - d * d))))
    sheet.save(f"efects/{name}.png")


def smoke_puffs(kind, size, grey):
    """A vehicle's smoke puff of one kind over its life: sixteen frames of a blob that grows, goes
    paler and fades."""
    sheet = Sheet(16, 1, size, size)
    for frame in range(16):
        c = sheet.cell(frame)
        radius = size / 6 + (size / 2 - 1 - size / 6) * frame / 15
        shade = min(255, grey + 5 * frame)
        alpha = int(230 * (1 - frame / 17))
        for y in range(size):
            for x in range(size):
                d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / radius
                if d < 1:
                    c.plot(x, y, (shade, shade, shade, int(alpha * (1 - d * d))))
    sheet.save(f"efects/kour/kour{kind}.png")


def vehicle_fire():
    """The fire over a dying vehicle: eight frames of a flame that flickers upwards."""
    sheet = Sheet(8, 1, 24, 32)
    for frame in range(8):
        c = sheet.cell(frame)
        sway = math.sin(frame * math.pi / 4) * 2
        for y in range(32):
            # Narrow at the top, widest a third of the way up; the tip sways.
            t = y / 31
            half = 9 * math.sin(math.pi * min(1.0, t * 1.2)) * (0.85 + 0.15 * math.cos(frame + y))
            centre = 12 + sway * (1 - t)
            for x in range(24):
                d = abs(x + 0.5 - centre) / max(half, 0.1)
                if d < 1:
                    heat = (1 - d) * t
                    c.plot(x, y, (255, int(120 + 130 * heat), int(40 * heat), int(255 * min(1, 0.4 + heat))))
    sheet.save("efects/ohen/plamen.png")


def craters(name, cw, ch, variants):
    """The marks an explosion leaves on the ground: a scorched oval, darker towards its middle,
    with a ragged rim of thrown-up earth; each variant turns the rim's ragged edge a little."""
    sheet = Sheet(variants, 1, cw, ch)
    rx, ry = cw / 2 - 1, ch / 2 - 1
    for v in range(variants):
        c = sheet.cell(v)
        for y in range(ch):
            for x in range(cw):
                dx, dy = (x + 0.5 - cw / 2) / rx, (y + 0.5 - ch / 2) / ry
                angle = math.atan2(dy, dx)
                edge = 0.85 + 0.15 * math.sin(5 * angle + 2.1 * v) * math.cos(3 * angle - v)
                d = math.hypot(dx, dy) / edge
                if d < 0.8:
                    shade = int(30 + 40 * d)
                    c.plot(x, y, (shade, shade - 8, shade - 14, int(220 - 90 * d)))
                elif d < 1:
                    c.plot(x, y, (110, 90, 60, int(170 * (1 - d) / 0.2)))
    sheet.save(f"efects/craters/{name}.png")


def tree():
    """Two pines (the set's two items), each in four frames of its sway, and their shadows."""
    cw, ch = 48, 72
    body, shadow = Sheet(8, 1, cw, ch), Sheet(8, 1, cw, ch)
    for item in range(2):
        for frame in range(4):
            i = 4 * item + frame
            b, sh = body.cell(i), shadow.cell(i)
            lean = (-1, 0, 1, 0)[frame] * 2
            tall = 26 + 6 * item
            sh.polygon([(0, 30), (22, 20), (30, 24), (6, 34)], SHADOW)
            b.polygon(rect(-3, 12, 3, 34), (110, 70, 40, 255))
            for k, width in enumerate((18, 14, 10)):
                top = 14 - tall + 12 * k
                b.polygon([(lean, top), (width + lean // 2, top + 20), (-width + lean // 2, top + 20)],
                          (30 + 20 * k, 110 + 20 * item, 50, 255))
    body.save("enviroment/env-Pine.png")
    shadow.save("enviroment/env-Pine-shadow.png")


def boulder(name, with_shadow):
    body, shadow = Sheet(1, 1, 40, 32), Sheet(1, 1, 40, 32)
    b, sh = body.cell(0), shadow.cell(0)
    b.polygon([(-14, 8), (-10, -6), (2, -10), (14, -2), (12, 10)], (130, 126, 120, 255))
    b.polygon([(-10, -6), (2, -10), (6, -4), (-4, -2)], (170, 166, 160, 255))
    sh.polygon([(-6, 10), (18, 6), (20, 12), (-2, 14)], SHADOW)
    body.save(f"enviroment/{name}.png")
    if with_shadow:
        shadow.save(f"enviroment/{name}-shadow.png")


def muzzle_flash():
    """The flashes of a gun: a long, a short and a fading flame in each of 36 directions."""
    sheet = Sheet(36, 3, 16, 16)
    for kind, (length, colour) in enumerate(((7, (255, 240, 150, 255)), (4, (255, 200, 90, 255)),
                                             (3, (200, 120, 60, 200)))):
        for d in range(36):
            c = sheet.cell(36 * kind + d)
            a = math.radians(10 * d)
            for t in range(length * 2):
                x = 8 + math.sin(a) * t / 2
                y = 8 - math.cos(a) * t / 2 * 0.7
                for dx in (-1, 0, 1):
                    c.plot(int(x) + dx, int(y), colour)
    sheet.save("efects/fires/fire_gun.png")


def cursor():
    sheet = Sheet(1, 1, 24, 24)
    c = sheet.cell(0)
    outline = [(-12, -12), (-12, 6), (-7, 1), (-3, 10), (0, 9), (-4, 0), (3, 0)]
    c.polygon(outline, (0, 0, 0, 255))
    inner = [(-11, -9), (-11, 4), (-7, -1), (-3, 8), (-1, 7), (-5, -1), (1, -1)]
    c.polygon(inner, (255, 255, 255, 255))
    sheet.save("cursors/default.png")


def bar_sheet(name, width, ramps):
    """Bars of a width: for each ramp (a colour) width + 1 pictures, 0 to width pixels full."""
    sheet = Sheet(width + 1, len(ramps), width + 4, 6)
    i = 0
    for colour in ramps:
        for full in range(width + 1):
            c = sheet.cell(i)
            i += 1
            for x in range(width + 2):
                for y in range(4):
                    edge = x in (0, width + 1) or y in (0, 3)
                    inside = not edge and x - 1 < full
                    c.plot(x + 1, y + 1, DARK if edge else colour if inside else (70, 70, 70, 255))
    sheet.save("misc/selekce/" + name + ".png")


def selection_frames():
    """The selection frames: human, vehicle (plain, cargo, fuel, driver), small building idle and
    working, large building idle and working; odd pictures for the active unit; the second half
    for hostile units."""
    sizes = [(14, 18)] + [(34, 24)] * 8 + [(40, 30)] * 4 + [(40, 30)] * 4 + [(64, 44)] * 4
    sheet = Sheet(11, 4, 68, 48)
    for hostile in (0, 1):
        for k in range(22):
            w, h = sizes[min(k // 2, len(sizes) - 1)] if k > 1 else sizes[0]
            active = k % 2 == 0
            colour = ((250, 80, 60, 255) if active else (170, 60, 50, 255)) if hostile else \
                ((120, 250, 120, 255) if active else (80, 170, 80, 255))
            c = sheet.cell(hostile * 22 + k)
            x0, y0 = 34 - w // 2, 24 - h // 2
            for t in range(6):
                for (x, y) in ((x0 + t, y0), (x0, y0 + t), (x0 + w - t, y0), (x0 + w, y0 + t),
                               (x0 + t, y0 + h), (x0, y0 + h - t), (x0 + w - t, y0 + h),
                               (x0 + w, y0 + h - t)):
                    c.plot(x, y, colour)
    sheet.save("misc/selekce/ramecky.png")


def cargo_and_partner():
    sheet = Sheet(4, 1, 4, 4)
    for i, colour in enumerate(((230, 200, 60, 255), (120, 200, 240, 255), (200, 120, 240, 255),
                                (240, 150, 80, 255))):
        c = sheet.cell(i)
        for x in range(3):
            for y in range(3):
                c.plot(x, y, colour)
    sheet.save("misc/selekce/naklad.png")
    sheet = Sheet(1, 1, 12, 12)
    c = sheet.cell(0)
    for t in range(12):
        c.plot(t, t, (250, 220, 60, 255))
        c.plot(11 - t, t, (250, 220, 60, 255))
    sheet.save("misc/selekce/partner.png")


def crates(name, wood):
    """A stack of crates in six facings, five pictures each: five crates down to one."""
    sheet = Sheet(5, 6, 32, 28)
    for facing in range(6):
        for k in range(5):
            c = sheet.cell(facing * 5 + k)
            count = 5 - k
            for n in range(count):
                bx, by = [(-8, 4), (4, 4), (-2, -2), (-8, -8), (4, -8)][n]
                face = rotate(rect(-5, -4, 5, 4), facing, bx, by, 0.6)
                c.polygon(face, wood)
                c.polygon(rotate(rect(-5, -4, 5, -3), facing, bx, by, 0.6), DARK)
    sheet.save("misc/" + name + ".png")


def rocket():
    """The rocket launcher's rocket in flight: 72 directions (5 degrees apart) of a magenta body
    with a white head and fins in the side's colour (the mask sheet)."""
    sheet, side = Sheet(12, 6, 16, 16), Sheet(12, 6, 16, 16)
    for i in range(72):
        c, m = sheet.cell(i), side.cell(i)
        a = math.radians(5 * i)
        dx, dy = math.cos(a), math.sin(a) * 0.7
        for t in range(-5, 6):
            colour = (255, 255, 255, 255) if t >= 4 else (255, 0, 255, 255)
            c.ellipse(t * dx, t * dy, 1.5, 1.5, colour)
        m.ellipse(-5 * dx, -5 * dy, 1.5, 1.5, (255, 255, 255, 255))
    sheet.save("efects/missiles/projektil_w-u-rocket.png")
    side.save("efects/missiles/projektil_w-u-rocket-side.png")


def explosion(name, frames, size):
    """An explosion's fireball over its frames: a pale yellow core in an orange ring that grows
    and thins out."""
    sheet = Sheet(frames, 1, size, size)
    for frame in range(frames):
        c = sheet.cell(frame)
        grow = (frame + 1) / frames
        outer = size / 2 * (0.35 + 0.6 * grow)
        c.ellipse(0, 0, outer, outer * 0.8, (255, 140, 0, int(255 * (1 - 0.6 * grow))))
        c.ellipse(0, 0, outer * 0.6, outer * 0.5, (255, 255, 160, 255))
    sheet.save("efects/explosions/" + name + ".png")


def laser_segments():
    """The laser beam's segments: for each of three growth stages, the first segment and the
    others, vertical and horizontal, backward and forward, a cyan line 8 pixels along its axis
    with a side step of -8..8 pixels (the picture's origin is the segment's start)."""
    sheet = Sheet(17, 24, 24, 24)
    for stage in range(3):
        for first in range(2):
            for vertical in range(2):
                for forward in range(2):
                    for step in range(-8, 9):
                        i = (step + 8) + 17 * forward + 34 * vertical + 68 * first + 136 * stage
                        c = sheet.cell(i)
                        along = 8 if forward else -8
                        ex, ey = (step, along) if vertical else (along, step)
                        width = 0.8 + 0.4 * stage
                        for k in range(9):
                            t = k / 8
                            c.ellipse(ex * t, ey * t, width, width, (0, 255, 255, 255))
    sheet.save("efects/lasers/lasseg_1.png")


def click_markers():
    """The order-target markers flying to a target, green (move), red (attack) and yellow (unit
    action): 24 pictures of a ring that shrinks onto the target hex."""
    for name, colour in (("g", (40, 255, 40, 255)), ("r", (255, 40, 40, 255)),
                         ("y", (255, 230, 40, 255))):
        sheet = Sheet(24, 1, 28, 18)
        for frame in range(24):
            c = sheet.cell(frame)
            r = 13 - frame * 0.4
            c.fill(lambda x, y, r=r: r - 2.2 <= math.hypot(x, y * 1.5) <= r, colour)
        sheet.save(f"misc/kliknahex_{name}.png")


def waypoint_flag():
    """The waypoint flag: a pole whose foot is the picture's centre and a white pennant that
    waves in four pictures."""
    sheet = Sheet(4, 1, 16, 40)
    for frame in range(4):
        c = sheet.cell(frame)
        c.polygon(rect(-1, -18, 1, 0), DARK)
        wave = [0, 1, 0, -1][frame]
        c.polygon([(1, -18), (9, -15 + wave), (9, -11 + wave), (1, -9)], (250, 250, 250, 255))
    sheet.save("misc/vlajka.png")


# The map markers' symbols ("misc\loga\" + name) and the colour of each.
MARKER_SYMBOLS = [
    ("logo_sib", (60, 230, 120)), ("logo_ropa", (230, 20, 140)), ("logo_lab", (90, 160, 255)),
    ("logo_mech", (200, 200, 200)), ("logo_mina_remote", (255, 120, 0)),
    ("logo_exten", (170, 120, 255)), ("logo_teleportexit", (255, 80, 255)),
    ("logo_teleport", (200, 40, 200)), ("logo_power_0", (255, 230, 60)),
    ("logo_power_1", (255, 200, 60)), ("logo_power_2", (255, 170, 60)),
    ("logo_power_3", (255, 140, 60)), ("logo_benzin", (120, 90, 40)),
    ("logo_area_0", (255, 255, 255)), ("logo_area_1", (255, 80, 80)),
    ("logo_area_2", (80, 160, 255)), ("logo_area_3", (255, 220, 60)),
    ("logo_area_4", (120, 255, 120)), ("logo_auto", (160, 160, 120)),
    ("logo_remote", (60, 200, 255)), ("logo_weapon", (230, 60, 60)),
    ("logo_ape", (150, 100, 60)), ("logo_biodetect", (120, 255, 60)),
    ("logo_sibdetect", (40, 255, 160)),
]


def marker_symbols():
    """The map markers' symbols: a diamond in the marker's colour with a dark rim that pulses
    over four pictures; the mine's sixteen still pictures of its state, a dark disc whose red
    core grows with it."""
    for name, rgb in MARKER_SYMBOLS:
        sheet = Sheet(4, 1, 20, 20)
        for frame in range(4):
            c = sheet.cell(frame)
            r = 7 + [0, 1, 2, 1][frame]
            c.polygon([(0, -r - 1.5), (r + 1.5, 0), (0, r + 1.5), (-r - 1.5, 0)], DARK)
            c.polygon([(0, -r), (r, 0), (0, r), (-r, 0)], rgb + (255,))
        sheet.save(f"misc/loga/{name}.png")
    sheet = Sheet(16, 1, 16, 12)
    for state in range(16):
        c = sheet.cell(state)
        c.ellipse(0, 0, 6, 4, DARK)
        c.ellipse(0, 0, 1 + state / 4, (1 + state / 4) * 0.6, (230, 30, 30, 255))
    sheet.save("misc/loga/logo_mina.png")


def entrance_mark():
    """The mark of an entrance or exit hex of a building being placed: a flat hexagon outline
    (placement turns its shades green where the way is free and red where it is not)."""
    sheet = Sheet(1, 1, 28, 18)
    c = sheet.cell(0)
    hexagon = [(-13, 0), (-7, -8), (7, -8), (13, 0), (7, 8), (-7, 8)]
    inner = [(-10, 0), (-5, -6), (5, -6), (10, 0), (5, 6), (-5, 6)]
    c.polygon(hexagon, (255, 255, 255, 255))
    c.polygon(inner, (0, 0, 0, 0))
    sheet.save("misc/b-enter.png")


# The building types' placement pictures ("buildings\place\bld-" + the type's ident) and the
# footprint's half length and width of each.
PLACED_BUILDINGS = [("depot", 26, 18), ("lab", 22, 16), ("lab_adv", 24, 18),
                    ("factory", 30, 20), ("ext_track", 14, 10), ("solar", 18, 14),
                    ("bunker", 14, 12), ("lab_basic", 14, 10), ("wall", 14, 6), ("turret", 12, 12)]


def placement_ghosts():
    """The ghost a building being placed shows in its six facings: its footprint turned to the
    facing, a light roof over a darker base (placement draws it in green or red shades)."""
    for ident, half, width in PLACED_BUILDINGS:
        sheet = Sheet(6, 1, 80, 64)
        for facing in range(6):
            c = sheet.cell(facing)
            base = rotate(rect(-width, -half, width, half), facing, 0, 4, 0.6)
            c.polygon(base, (150, 150, 150, 255))
            roof = rotate(rect(-width + 3, -half + 3, width - 3, half - 3), facing, 0, -6, 0.6)
            c.polygon(roof, (250, 250, 250, 255))
        sheet.save(f"buildings/place/bld-{ident}.png")


GRASS_CELL = (48, 56)


def grass(name, colour, tip, seed, trampled=False, reed=False):
    """One grass variant: sixteen tufts (the set's frames), each thicker than the one before,
    standing on the node at the cell's centre. Trampled grass lies flat, bent to one side; reeds
    stand taller with a dark head. The blades are shaded from the kind's colour at the root to
    `tip` at the top, so the ground's palette turns them as a whole."""
    import random
    cw, ch = GRASS_CELL
    sheet = Sheet(16, 1, cw, ch)
    rnd = random.Random(seed)
    for frame in range(16):
        c = sheet.cell(frame)
        blades = 3 + 2 * frame
        spread = 5 + frame * 0.9
        for _ in range(blades):
            bx = rnd.uniform(-spread, spread)
            by = rnd.uniform(-2.5, 3.5) * (1 - abs(bx) / (spread * 1.6))
            if reed:
                height = rnd.uniform(16, 22) + frame * 0.8
            else:
                height = rnd.uniform(5, 8) + frame * 0.55
            lean = rnd.uniform(-0.35, 0.35)
            if trampled:
                # Flattened: short in height, long along the ground, all bent the same way.
                lean, height = 1.6 + rnd.uniform(0, 0.8), height * 0.35
                bx -= lean * height / 2
            steps = int(height * (1 + abs(lean)) * 2) + 2
            for k in range(steps + 1):
                t = k / steps
                x = bx + lean * height * t * (0.6 + 0.4 * t)
                y = by - height * t
                shade = tuple(int(colour[i] + (tip[i] - colour[i]) * t) for i in range(3))
                px, py = int(math.floor(c.cx + x)), int(math.floor(c.cy + 8 + y))
                c.plot(px, py, shade + (255,))
                if t < 0.5 and not trampled:
                    c.plot(px + 1, py, shade + (255,))
            if reed and rnd.random() < 0.6:
                hx = int(math.floor(c.cx + bx + lean * height))
                hy = int(math.floor(c.cy + 8 + by - height))
                for dy in range(4):
                    c.plot(hx, hy + dy, (96, 64, 36, 255))
                    c.plot(hx + 1, hy + dy, (80, 52, 30, 255))
    sheet.save(f"grass/{name}.png")


def grass_kinds():
    """The pictures grass.txt names: two green variants and their trampled look, dry grass and
    its trampled look, and the reeds."""
    green, green_tip = (56, 88, 8), (120, 160, 40)
    dry, dry_tip = (128, 108, 44), (196, 178, 96)
    grass("grass_g1", green, green_tip, 1)
    grass("grass_g2", (64, 100, 12), (136, 168, 52), 2)
    grass("grass_g_tr", green, green_tip, 3, trampled=True)
    grass("grass_d1", dry, dry_tip, 4)
    grass("grass_d_tr", dry, dry_tip, 5, trampled=True)
    grass("reed1", (52, 84, 40), (140, 156, 72), 6, reed=True)


if __name__ == "__main__":
    selection_frames()
    bar_sheet("hp_lidi", 20, [(90, 220, 90, 255), (90, 140, 230, 255)])
    bar_sheet("hp_auta", 40, [(90, 220, 90, 255), (230, 200, 60, 255), (80, 200, 230, 255)])
    bar_sheet("hp_budovy", 80, [(90, 220, 90, 255), (230, 200, 60, 255)])
    cargo_and_partner()
    crates("box1", (170, 120, 60, 255))
    crates("box2", (120, 130, 150, 255))
    crates("box3", (150, 160, 90, 255))
    particle("spark", [(255, 250, 200, 255), (255, 220, 120, 230), (255, 170, 60, 180),
                       (200, 90, 30, 110)])
    particle("smoke", [(120, 120, 120, 200), (130, 130, 130, 160), (140, 140, 140, 120),
                       (150, 150, 150, 80)])
    particle("../buildings/efects/smoke_small", [(110, 110, 110, 180), (125, 125, 125, 140),
                                                 (140, 140, 140, 100), (150, 150, 150, 60)])
    particle("../buildings/efects/smoke_big", [(90, 90, 90, 220), (110, 110, 110, 180),
                                               (130, 130, 130, 130), (150, 150, 150, 80)])
    particle("../buildings/efects/fire_small", [(255, 230, 120, 255), (255, 170, 60, 220),
                                                (230, 100, 40, 170), (150, 60, 30, 100)])
    particle("../buildings/efects/spark", [(255, 250, 200, 255), (255, 220, 120, 230),
                                           (255, 170, 60, 180), (200, 90, 30, 110)])
    for kind, size, grey in ((1, 16, 150), (2, 20, 90), (3, 24, 60)):
        smoke_puffs(kind, size, grey)
    vehicle_fire()
    tree()
    boulder("env-Boulder", False)
    boulder("env-Boulder_shadow", True)
    muzzle_flash()
    rocket()
    explosion("expl_small", 8, 48)
    explosion("expl_big", 10, 64)
    laser_segments()
    cursor()
    craters("craters_rocket", 24, 16, 2)
    craters("craters_car", 40, 26, 2)
    craters("craters_building_small", 56, 36, 1)
    craters("craters_building_big", 80, 52, 1)
    click_markers()
    waypoint_flag()
    marker_symbols()
    entrance_mark()
    placement_ghosts()
    grass_kinds()
