#!/usr/bin/env python3
"""Draws the demo face set of Kelmfront and writes its definition files (run by the build).

Three face types ("male", "female", "ape"), each a folder of the face archive with its five
definition files (draw order "dro", dependencies "dep", components "cmp", colours "col",
animations "ani") and its part pictures, and the gallery of named characters "Gallery/demo.xgl"
of the base archive. A part picture is one byte of depth (8 or 16), its width and height as
16-bit little-endian numbers, then the pixels row by row: 8-bit shade indices (0 transparent;
64 x (slot - 1) + shade, shade 32 being the slot's colour itself) or 16-bit 565 colours.

Usage: make_faces.py --list | make_faces.py <output folder>
Only the standard library is used.
"""
import math
import os
import struct
import sys

# Where the parts sit in the 160 x 200 work picture, relative to the face's reference point.
FACE_AT = (45, 33)      # the face's reference point, placed by the neck
POINTS = {              # placement points of every face component
    "TVARE": (8, 50), "OCI": (35, 40), "NOSY": (29, 44), "PUSY": (23, 68), "USI": (-6, 36),
    "OBOCI": (16, 30), "VLASY": (-6, -8), "VOUSY": (8, 54), "BRYLE": (14, 35),
}
FACE_POINT_ORDER = ["TVARE", "OCI", "NOSY", "PUSY", "USI", "OBOCI", "VLASY", "VOUSY", "BRYLE"]
EYE_SPREAD = 12         # half the distance of the eyes (the face's MaxRozesun xmin)
# Set while only the names of the files are wanted: nothing is drawn then.
LIST_ONLY = False


class Pic:
    """An 8-bit part picture of shade indices."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0] * w for _ in range(h)]

    def put(self, x, y, slot, shade):
        if LIST_ONLY:
            return
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = 64 * (slot - 1) + max(1, min(63, int(round(shade))))

    def ellipse(self, cx, cy, rx, ry, slot, base=32, relief=12, top=None, bottom=None):
        """A shaded ellipse, lit from the upper left; rows outside top..bottom are left out."""
        if LIST_ONLY:
            return
        for y in range(self.h):
            if (top is not None and y < top) or (bottom is not None and y > bottom):
                continue
            for x in range(self.w):
                nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d = nx * nx + ny * ny
                if d <= 1.0:
                    light = -(nx * 0.55 + ny * 0.45) - d * 0.6
                    self.put(x, y, slot, base + relief * light)

    def rect(self, x0, y0, x1, y1, slot, shade):
        if LIST_ONLY:
            return
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, slot, shade)

    def line(self, x0, y0, x1, y1, slot, shade, width=1.0):
        if LIST_ONLY:
            return
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = width / 2.0
        for i in range(steps + 1):
            t = i / steps
            cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for y in range(int(cy - r) - 1, int(cy + r) + 2):
                for x in range(int(cx - r) - 1, int(cx + r) + 2):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r + 0.25:
                        self.put(x, y, slot, shade)

    def data(self):
        out = bytearray(struct.pack("<BHH", 8, self.w, self.h))
        for row in self.px:
            out += bytes(row)
        return bytes(out)


def rgb565(r, g, b):
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def background(w, h, top, bottom, border):
    """A 16-bit background: a vertical gradient, a soft vignette and, for important
    characters, a gold border."""
    out = bytearray(struct.pack("<BHH", 16, w, h))
    if LIST_ONLY:
        return bytes(out)
    for y in range(h):
        t = y / (h - 1)
        for x in range(w):
            c = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
            edge = min(x, w - 1 - x, y, h - 1 - y)
            if border and edge < 5:
                c = [230 - 12 * edge, 190 - 10 * edge, 60]
            elif edge < 12:
                c = [v * (0.75 + edge / 48.0) for v in c]
            out += struct.pack("<H", rgb565(*[max(0, min(255, int(v))) for v in c]))
    return bytes(out)


# --- the parts --------------------------------------------------------------------------

def neck(width):
    p = Pic(36, 50)
    p.ellipse(18, 10, width, 60, 1, base=28, relief=8, top=0, bottom=49)
    return p


def face(rx, ry, jaw=0, ape=False):
    """The head (picture 1) and its mask (picture 2); jaw lowers the chin (frame 3)."""
    p = Pic(70, 100)
    m = Pic(70, 100)
    p.ellipse(35, 46 + jaw / 2.0, rx, ry + jaw / 2.0, 1, base=33, relief=10)
    if ape:
        p.ellipse(35, 66 + jaw / 2.0, rx * 0.7, 16 + jaw / 2.0, 1, base=40, relief=6)
    for y in range(m.h if not LIST_ONLY else 0):
        for x in range(m.w):
            if p.px[y][x]:
                m.px[y][x] = 1
    return p, m


def cheeks(open_mouth=False):
    """The cheeks' shading, drawn as a shadow over the face."""
    p = Pic(54, 24)
    for cx in (9, 45):
        p.ellipse(cx, 9 + (2 if open_mouth else 0), 6, 8, 1, base=26, relief=2)
    return p


def eye(kind):
    """One eye (the left and right pictures are the same): kind 0 open, 1 half closed,
    2 closed, 3 looking left, 4 looking right."""
    p = Pic(14, 8)
    if kind == 2:
        p.line(1, 4, 12, 4, 2, 8, 1.2)
        return p
    top = 3 if kind == 1 else None
    p.ellipse(7, 4, 6.5, 3.6, 2, base=58, relief=3, top=top)
    shift = {3: -2, 4: 2}.get(kind, 0)
    p.ellipse(7 + shift, 4, 2.6, 2.8, 1, base=30, relief=8, top=top)
    p.ellipse(7 + shift, 4, 1.1, 1.2, 1, base=4, relief=0, top=top)
    p.line(0.5, 1.5 if kind != 1 else 3, 13, 1.5 if kind != 1 else 3, 2, 10, 1.0)
    return p


def nose(wide):
    p = Pic(12, 20)
    p.line(6, 1, 6 - wide, 15, 1, 22, 1.5)
    p.ellipse(6, 16, 4 + wide / 2.0, 2.5, 1, base=24, relief=4)
    return p


def mouth(opening, width=10, full=False):
    """Lips (slot 1) around an opening of the given height (slot 2 shade 6 inside)."""
    p = Pic(24, 14)
    h = 1.4 + opening
    p.ellipse(12, 5, width, h + (1.5 if full else 0.8), 1, base=30, relief=6)
    if opening > 0:
        p.ellipse(12, 5, width - 3, opening * 0.8, 2, base=6, relief=0)
    else:
        p.line(4, 5, 20, 5, 1, 14, 1.0)
    return p


def ears():
    p = Pic(82, 18)
    p.ellipse(5, 9, 5, 8, 1, base=30, relief=8)
    p.ellipse(76, 9, 5, 8, 1, base=30, relief=8)
    return p


def brows(kind, thick):
    """0 plain, 1 raised, 2 frowning."""
    p = Pic(38, 8)
    lift = {1: -2, 2: 1}.get(kind, 0)
    tilt = 2 if kind == 2 else 0
    p.line(2, 5 + lift, 13, 4 + lift + tilt, 1, 26, thick)
    p.line(25, 4 + lift + tilt, 36, 5 + lift, 1, 26, thick)
    return p


def hair(style):
    p = Pic(82, 70)
    if style == "short":
        p.ellipse(41, 36, 38, 32, 1, base=32, relief=10, bottom=26)
    elif style == "crew":
        p.ellipse(41, 38, 36, 30, 1, base=30, relief=6, bottom=20)
    elif style == "tuft":
        p.ellipse(41, 20, 14, 12, 1, base=30, relief=8, bottom=22)
    elif style == "long":
        p.ellipse(41, 38, 40, 34, 1, base=32, relief=10, bottom=28)
        p.rect(1, 26, 9, 70, 1, 30)
        p.rect(73, 26, 81, 70, 1, 30)
    elif style == "bob":
        p.ellipse(41, 38, 40, 34, 1, base=33, relief=10, bottom=30)
        p.rect(2, 26, 10, 56, 1, 31)
        p.rect(72, 26, 80, 56, 1, 31)
    elif style == "bun":
        p.ellipse(41, 38, 37, 31, 1, base=32, relief=10, bottom=24)
        p.ellipse(41, 6, 10, 7, 1, base=34, relief=10)
    elif style == "noble1":
        # A turban: the hair slot 1 cloth and a jewel in slot 4 (the side's colour).
        p.ellipse(41, 30, 42, 28, 1, base=36, relief=12, bottom=30)
        p.ellipse(41, 18, 5, 5, 4, base=36, relief=10)
    return p


def beard(style, opening=0):
    p = Pic(54, 44)
    if style == "moustache":
        p.line(14, 12, 26, 10, 1, 28, 3.0)
        p.line(28, 10, 40, 12, 1, 28, 3.0)
    elif style == "full":
        for y in range(p.h if not LIST_ONLY else 0):
            for x in range(p.w):
                nx, ny = (x + 0.5 - 27) / 27.0, (y + 0.5 - 8) / 34.0
                if nx * nx + ny * ny <= 1.0 and y >= 8 and not (
                        14 <= y <= 18 + opening and 16 <= x <= 38):
                    p.put(x, y, 1, 30 - 8 * ny + ((x * 7 + y * 3) % 5))
    return p


def clothing(profession, nation):
    """Shoulders and collar in the cloth colour (slot 1), a nation's trim (slot 2) and the
    side's colour on the shoulder boards (slot 4)."""
    p = Pic(160, 60)
    p.ellipse(80, 62, 78, 44, 1, base=30, relief=10)
    # The collar opening shows the neck.
    for y in range(0, 26 if not LIST_ONLY else 0):
        for x in range(66, 95):
            if (x + 0.5 - 80) ** 2 / 196.0 + (y + 0.5) ** 2 / 676.0 <= 1.0:
                p.px[y][x] = 0
    p.line(62, 22, 80, 40, 2, 34, 3)
    p.line(98, 22, 80, 40, 2, 34, 3)
    if profession in ("sol", "sni", "mor", "baz"):
        p.rect(20, 24, 48, 30, 4, 34)
        p.rect(112, 24, 140, 30, 4, 34)
    elif profession == "doc":
        p.rect(74, 40, 86, 52, 4, 40)
    elif profession in ("del", "mec"):
        p.line(40, 30, 64, 58, 2, 24, 4)
    if nation == "ru":
        p.rect(50, 44, 58, 52, 4, 36)
    elif nation == "ar":
        p.line(30, 40, 130, 40, 2, 40, 2)
    return p


def glasses():
    p = Pic(42, 12)
    for cx in (9, 33):
        for a in range(72):
            t = a * math.pi / 36
            p.put(int(round(cx + 8 * math.cos(t))), int(round(6 + 5 * math.sin(t))), 1, 44)
    p.line(17, 5, 25, 5, 1, 44, 1)
    return p


def tiger(side):
    """An animal foreground: a tiger's head at the lower right; side shifts the stripes."""
    p = Pic(160, 200)
    p.ellipse(128, 172, 30, 26, 1, base=34, relief=10)
    for i in range(5):
        x = 108 + 9 * i + side
        p.line(x, 150, x + 4, 168, 2, 10, 2)
    p.ellipse(118, 166, 3, 3, 2, base=6, relief=0)
    p.ellipse(138, 166, 3, 3, 2, base=6, relief=0)
    return p


# --- the definition files ----------------------------------------------------------------

def point(x, y, spread=0):
    # Position, the offsets it allows, the spreads it allows.
    return [x, y, -2, 2, -2, 2, spread, spread + 6, 0, 2]


class FaceType:
    def __init__(self, name):
        self.name = name
        self.files = {}            # archive path below the type -> bytes
        self.kinds = {}            # keyword -> (container lines, components)
        self.anims = {}            # keyword -> [(component, [(frame, name)])]

    def pic(self, path, data):
        self.files[path] = data

    def kind(self, keyword, header):
        self.kinds[keyword] = (header, [])

    def comp(self, keyword, name, pics=(), freq=100, props=None, points=None, anim=False,
             druh=0, sig="", orez=(), shadow_pic=None):
        lines = ["COMP " + name]
        if anim:
            lines.append("  ANIMACE")
        prefix = self.kinds[keyword][0]["path"]
        for i, (file, data, ref) in enumerate(pics, start=1):
            self.pic(prefix + "/" + file, data)
            lines.append("  PICFILE %d %s" % (i, file))
            lines.append("  REF %d %d %d" % (i, ref[0], ref[1]))
        for i in orez:
            lines.append("  OREZAT %d" % i)
        lines.append("  CETNOST %d" % freq)
        if druh:
            lines.append("  DRUH %d" % druh)
        if sig:
            lines.append("  SIG " + sig)
        for i, v in sorted((props or {}).items()):
            lines.append("  VL %d %d" % (i, v))
        if points is not None:
            lines.append("  BODY %d" % len(points))
            for pt in points:
                lines.append("    " + " ".join(str(v) for v in pt))
        lines.append("END_OF_COMP")
        self.kinds[keyword][1].append(lines)

    def anim(self, keyword, comp, frames):
        self.anims.setdefault(keyword, []).append((comp, frames))

    def write(self, colours, draworder):
        t = self.name + "/"
        self.files["dro"] = ("DRAWORDER\n" + "".join(
            "  %s %s %d\n" % item for item in draworder) + "END_OF_DRAWORDER\n").encode()
        self.files["dep"] = b"DEPENDENCIES\n  OBLICEJE OCI\nEND_OF_DEPENDENCIES\n"
        out = ["COMPONENTS"]
        for keyword, (header, comps) in self.kinds.items():
            out.append("TYP " + keyword)
            out.append("  PATH " + header["path"])
            if header.get("bits"):
                out.append("  BITS %d" % header["bits"])
            for flag in header.get("flags", []):
                out.append("  " + flag)
            out.append("  BARVY " + " ".join(str(c) for c in header.get("barvy", (0, 0, 0, 0))))
            if header.get("body"):
                out.append("  BODY %d %s" % (len(header["body"]), " ".join(header["body"])))
            if "stin" in header:
                out.append("  STIN %d" % header["stin"])
            for comp in comps:
                out.extend("  " + line for line in comp)
            out.append("END_OF_TYP")
        out.append("END_OF_COMPONENTS")
        self.files["cmp"] = ("\n".join(out) + "\n").encode()
        col = ["COLORS"]
        for n, (name, entries) in enumerate(colours, start=1):
            col.append("COLOR_TYPE %d %s" % (n, name))
            col.append("  COUNT %d 1 1" % len(entries))
            for value, white, freq, props in entries:
                vl = "".join(" VL %d %d" % kv for kv in sorted(props.items()))
                col.append("    COLOR %06X KONT %d CETN %d%s END_OF_COLOR" % (value, white, freq, vl))
            col.append("END_OF_COLOR_TYPE")
        col.append("END_OF_COLORS")
        self.files["col"] = ("\n".join(col) + "\n").encode()
        ani = ["ANIMACE"]
        for keyword, comps in self.anims.items():
            ani.append("TYP " + keyword)
            for comp, frames in comps:
                ani.append("  COMP " + comp)
                for frame, name in frames:
                    ani.append("    ANIM %d %s" % (frame, name))
                ani.append("  END_OF_COMP")
            ani.append("END_OF_TYP")
        ani.append("END_OF_ANIMACE")
        self.files["ani"] = ("\n".join(ani) + "\n").encode()
        return {t + path: data for path, data in self.files.items()}


US, AR, RU = 1, 2, 3

COLOURS = [
    ("Background", [(0x808080, 40, 100, {})]),
    ("Skin", [(0xE8B890, 60, 100, {US: 70, RU: 60, AR: 10}),
              (0xF0C8A8, 60, 100, {US: 50, RU: 90, AR: 5}),
              (0xB07850, 50, 100, {US: 40, RU: 5, AR: 90}),
              (0x7A4A30, 40, 60, {US: 40, RU: 0, AR: 40})]),
    ("Hair", [(0x201810, 60, 100, {AR: 90, US: 40, RU: 30}),
              (0x5A3820, 60, 100, {US: 60, RU: 60, AR: 30}),
              (0xC8A050, 80, 80, {US: 60, RU: 70, AR: 0}),
              (0x903818, 60, 30, {US: 40, RU: 40, AR: 0}),
              (0x909090, 120, 30, {5: 90})]),
    ("Eyes", [(0x3060A0, 80, 100, {US: 60, RU: 70, AR: 5}),
              (0x503018, 60, 100, {US: 50, RU: 40, AR: 90}),
              (0x407040, 80, 50, {})]),
    ("Lips", [(0xB86060, 60, 100, {}), (0xA04848, 60, 60, {})]),
    ("Cloth", [(0x56603A, 60, 100, {US: 80, RU: 40, AR: 30}),
               (0x8A7A50, 60, 100, {US: 30, RU: 20, AR: 90}),
               (0x485848, 60, 100, {US: 30, RU: 90, AR: 20}),
               (0x303848, 60, 40, {})]),
    ("Trim", [(0xC0A040, 80, 100, {}), (0x606060, 60, 100, {})]),
    ("Fur", [(0xD08030, 80, 100, {})]),
    ("Stripes", [(0x201008, 40, 100, {})]),
    ("Side", [(0x808080, 85, 100, {})]),
    ("Metal", [(0x404040, 120, 100, {}), (0xA08040, 100, 40, {})]),
]

DRAWORDER = [
    ("N", "POZADI", 1), ("N", "KRKY", 1), ("N", "SATY", 1), ("N", "USI", 1),
    ("N", "OBLICEJE", 1), ("N", "TVARE", 1), ("N", "OCI", 1), ("N", "OCI", 2),
    ("N", "NOSY", 1), ("N", "PUSY", 1), ("M", "OBLICEJE", 2), ("C", "VOUSY", 1),
    ("N", "OBOCI", 1), ("N", "VLASY", 1), ("N", "BRYLE", 1), ("N", "POPREDI", 1),
]

BACKGROUNDS = [  # name, top and bottom colours, gold border
    ("us-pozadi", (70, 100, 150), (30, 40, 70), False),
    ("pokus2-3", (150, 70, 60), (60, 25, 25), False),
    ("pozadi5", (190, 160, 100), (90, 70, 40), False),
    ("pozadi1", (120, 120, 120), (50, 50, 50), False),
]

PROFESSIONS = ["sol", "del", "mec", "doc", "sni", "mor", "baz", "nob", "zad", "bom"]


def make_type(name):
    ape = name == "ape"
    t = FaceType(name)
    t.kind("POZADI", {"path": "poz", "bits": 16, "body": ["KRKY", "SATY", "POPREDI"]})
    t.kind("KRKY", {"path": "krk", "barvy": (2, 0, 0, 0), "body": ["OBLICEJE"]})
    t.kind("OBLICEJE", {"path": "obl", "barvy": (2, 0, 0, 0), "body": FACE_POINT_ORDER,
                        "flags": ["SMASKOU"]})
    t.kind("TVARE", {"path": "lic", "barvy": (2, 0, 0, 0), "stin": 1})
    t.kind("OCI", {"path": "oci", "barvy": (4, 0, 0, 0), "flags": ["SROZESUNEM"]})
    t.kind("NOSY", {"path": "nos", "barvy": (2, 0, 0, 0)})
    t.kind("PUSY", {"path": "pus", "barvy": (5, 0, 0, 0)})
    t.kind("USI", {"path": "uch", "barvy": (2, 0, 0, 0)})
    t.kind("OBOCI", {"path": "obo", "barvy": (3, 0, 0, 0)})
    t.kind("VLASY", {"path": "vla", "barvy": (3, 0, 0, 10)})
    t.kind("VOUSY", {"path": "vou", "barvy": (3, 0, 0, 0)})
    t.kind("SATY", {"path": "sat", "barvy": (6, 7, 0, 10)})
    t.kind("BRYLE", {"path": "bry", "barvy": (11, 0, 0, 0)})
    t.kind("POPREDI", {"path": "pop", "barvy": (8, 9, 0, 0)})

    bg_points = [point(62, 118), point(0, 140), point(0, 0)]
    for bname, top, bottom, _ in BACKGROUNDS:
        for suffix, border in (("", False), ("br", True)):
            if bname == "pozadi1" and border:
                continue
            full = bname + suffix
            t.comp("POZADI", full, [(full + ".pic", background(160, 200, top, bottom, border), (0, 0))],
                   freq=1, points=bg_points)
    t.comp("KRKY", "neck1" if not ape else "apeneck", [("krk1.pic", neck(13 if ape else 11).data(), (0, 0))],
           points=[[FACE_AT[0] - 62, FACE_AT[1] - 118] + point(0, 0)[2:]])

    face_points = [point(*POINTS[k], spread=EYE_SPREAD if k == "OCI" else 0) for k in FACE_POINT_ORDER]
    shapes = [("round", 33, 44), ("long", 31, 46)] if not ape else [("ape", 35, 44)]
    if name == "female":
        shapes = [("oval", 30, 43), ("heart", 31, 42)]
    for fname, rx, ry in shapes:
        for frame, jaw in (("", 0), ("-open", 4)):
            head, mask = face(rx, ry, jaw, ape)
            t.comp("OBLICEJE", fname + frame, [(fname + frame + ".pic", head.data(), (0, 0)),
                                               (fname + frame + "-m.pic", mask.data(), (0, 0))],
                   points=face_points, anim=bool(frame))
        t.anim("OBLICEJE", fname, [(3, fname + "-open")])
    t.comp("TVARE", "cheeks", [("cheeks.pic", cheeks().data(), (0, 0))])
    t.comp("TVARE", "cheeks-open", [("cheeks-open.pic", cheeks(True).data(), (0, 0))], anim=True)
    t.anim("TVARE", "cheeks", [(3, "cheeks-open")])

    eye_names = ["eyes", "eyes-half", "eyes-shut", "eyes-left", "eyes-right"]
    for i, ename in enumerate(eye_names):
        data = eye(i).data()
        t.comp("OCI", ename, [(ename + "-l.pic", data, (-7, -4)), (ename + "-r.pic", data, (-7, -4))],
               anim=i > 0)
    t.anim("OCI", "eyes", [(i, eye_names[i]) for i in range(1, 5)])

    for i, wide in enumerate((0, 2) if not ape else (4,)):
        t.comp("NOSY", "nose%d" % (i + 1), [("nose%d.pic" % (i + 1), nose(wide).data(), (0, 0))])

    full = name == "female"
    mouth_names = ["mouth", "mouth-a", "mouth-b", "mouth-c", "mouth-d"]
    for i, mname in enumerate(mouth_names):
        t.comp("PUSY", mname, [(mname + ".pic", mouth([0, 1.5, 3, 4.5, 3.5][i], 10 if i != 4 else 7,
                                                       full).data(), (0, 0))], anim=i > 0)
    t.anim("PUSY", "mouth", [(i, mouth_names[i]) for i in range(1, 5)])

    t.comp("USI", "ears", [("ears.pic", ears().data(), (0, 0))])

    brow_names = ["brows", "brows-up", "brows-down"]
    for i, bname in enumerate(brow_names):
        t.comp("OBOCI", bname, [(bname + ".pic", brows(i, 2.5 if not full else 1.6).data(), (0, 0))],
               anim=i > 0)
    t.anim("OBOCI", "brows", [(1, "brows-up"), (2, "brows-down")])

    styles = {"male": [("short", 1, 100), ("crew", 2, 100), ("bald", 3, 30)],
              "female": [("long", 1, 100), ("bob", 2, 100), ("bun", 3, 60)],
              "ape": [("tuft", 1, 100), ("bald", 3, 100)]}[name]
    for style, druh, freq in styles:
        pics = [] if style == "bald" else [(style + ".pic", hair(style).data(), (0, 0))]
        t.comp("VLASY", style, pics, freq=freq, druh=druh, sig=style[:2])
    t.comp("VLASY", "noble1", [("noble1.pic", hair("noble1").data(), (0, 0))], freq=0, druh=4, sig="nb")

    t.comp("VOUSY", "none", freq=100 if name != "male" else 60, sig="ab")
    if name == "male":
        t.comp("VOUSY", "moustache", [("moustache.pic", beard("moustache").data(), (0, 0))],
               freq=30, sig="cd", orez=(1,))
        for i in range(5):
            cname = "full" if i == 0 else "full-%d" % i
            t.comp("VOUSY", cname, [(cname + ".pic", beard("full", [0, 1, 3, 4, 3][i]).data(), (0, 0))],
                   freq=20, sig="ef", orez=(1,), anim=i > 0)
        t.anim("VOUSY", "full", [(i, "full-%d" % i) for i in range(1, 5)])

    if ape:
        t.comp("SATY", "none")
    else:
        for prof in PROFESSIONS:
            for nation, prop in (("us", US), ("ru", RU), ("ar", AR)):
                cname = "%s-%s" % (prof, nation)
                t.comp("SATY", cname, [(cname + ".pic", clothing(prof, nation).data(), (0, 0))],
                       props={US: 0, RU: 0, AR: 0, prop: 100})

    t.comp("BRYLE", "none", freq=100)
    if not ape:
        t.comp("BRYLE", "glasses", [("glasses.pic", glasses().data(), (0, 0))], freq=15, props={5: 80})

    t.comp("POPREDI", "none", freq=100)
    if ape:
        for i, side in enumerate(("us", "ru", "ar")):
            t.comp("POPREDI", "tygr-" + side, [("tygr-%s.pic" % side, tiger(3 * i).data(), (0, 0))], freq=0)
    return t.write(COLOURS, DRAWORDER)


GALLERY = [  # name, type, voice, components by kind, hair colour
    ("Ray Harlow", "male", 1, {"OBLICEJE": "round", "VLASY": "short", "VOUSY": "moustache",
                               "SATY": "sol-us", "BRYLE": "none"}, 0x5A3820),
    ("Ilya Volkov", "male", 11, {"OBLICEJE": "long", "VLASY": "crew", "VOUSY": "full",
                                 "SATY": "sol-ru", "BRYLE": "none"}, 0x201810),
    ("June Brandt", "female", 2, {"OBLICEJE": "oval", "VLASY": "bob", "VOUSY": "none",
                                  "SATY": "doc-us", "BRYLE": "glasses"}, 0xC8A050),
    ("Leila Qasim", "female", 4, {"OBLICEJE": "heart", "VLASY": "long", "VOUSY": "none",
                                  "SATY": "nob-ar", "BRYLE": "none"}, 0x201810),
]
DEFAULTS = {"POZADI": "pozadi1", "KRKY": "neck1", "TVARE": "cheeks", "OCI": "eyes", "NOSY": "nose1",
            "PUSY": "mouth", "USI": "ears", "OBOCI": "brows", "POPREDI": "none"}
KINDS = ["POZADI", "KRKY", "OBLICEJE", "TVARE", "OCI", "NOSY", "PUSY", "USI", "OBOCI", "VLASY",
         "VOUSY", "SATY", "BRYLE", "POPREDI"]
KIND_COLOURS = {"KRKY": 0xE8B890, "OBLICEJE": 0xE8B890, "TVARE": 0xE8B890, "NOSY": 0xE8B890,
                "USI": 0xE8B890, "OCI": 0x3060A0, "PUSY": 0xB86060, "SATY": 0x56603A,
                "BRYLE": 0x404040}


def gallery():
    out = ["GALLERY"]
    for name, ftype, voice, comps, hair_colour in GALLERY:
        out += ["  PORTRET", "    PAK %s" % ftype, "    VOICE %d" % voice, "    PORT_COMPONENTS",
                '      NAZEV "%s"' % name]
        for kind in KINDS:
            comp = comps.get(kind, DEFAULTS.get(kind))
            colour = hair_colour if kind in ("VLASY", "VOUSY", "OBOCI") else KIND_COLOURS.get(kind, 0x808080)
            slots = [colour, 0x808080, 0x808080, 0x808080]
            if kind == "SATY":
                slots[1] = 0xC0A040
            out += ["      TYP " + kind, "        COMP " + comp,
                    "        BARVY " + " ".join("%06X 60" % c for c in slots),
                    "        POSUN 0 0", "        ROZESUN 0 0", "      END_OF_TYP"]
        out += ["    END_OF_PORT_COMPONENTS", "    END_OF_PORTRET"]
    out += ["END_OF_GALLERY", "END"]
    return ("\n".join(out) + "\n").encode()


def all_files():
    files = {}
    for name in ("male", "female", "ape"):
        files.update({"Data3/" + k: v for k, v in make_type(name).items()})
    files["Data1/Gallery/demo.xgl"] = gallery()
    return files


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    global LIST_ONLY
    LIST_ONLY = sys.argv[1] == "--list"
    files = all_files()
    if LIST_ONLY:
        print(";".join(sorted(files)))
        return
    for path, data in files.items():
        full = os.path.join(sys.argv[1], path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        old = None
        if os.path.exists(full):
            with open(full, "rb") as f:
                old = f.read()
        if old != data:
            with open(full, "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
