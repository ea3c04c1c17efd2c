# Finds the units' pictures in XWD screenshots of the demo's game screen:
#   unit_pixels.py SHOT OX OY view           prints where the view starts; fails while the
#                                            workshop's roof is not seen whole
#   unit_pixels.py SHOT OX OY standing       side 1's buildings and vehicles show on their hexes,
#                                            its people stand drawn, the meadow hexes are empty
#   unit_pixels.py SHOT OX OY moved LATER    a unit's picture moved between the two screenshots
#   unit_pixels.py SHOT OX OY smoke LATER    the damaged vehicle's smoke shows above it in one of
#                                            the screenshots and has moved in the other
#   unit_pixels.py SHOT OX OY sparks LATER   the watch fire's sparks (the mission script's particle
#                                            cloud) show above its hex in both screenshots and
#                                            have moved between them
#   unit_pixels.py SHOT OX OY gathered LATER X Y
#                                            more people stand round view pixel (X, Y) in LATER
#                                            than in SHOT: units ordered there arrived
#   unit_pixels.py SHOT OX OY lit X Y        the vehicle on hex (X, Y) wears its side's colour
#   unit_pixels.py SHOT OX OY unlit X Y      it wears the side's colour dimmed, as a vehicle
#                                            with nobody inside does
#   unit_pixels.py SHOT OX OY weapon X Y BX BY
#                                            the armed vehicle on hex (X, Y) shows shades of its
#                                            side's colour that the same vehicle without a weapon
#                                            on hex (BX, BY) does not: its weapon's
#   unit_pixels.py SHOT OX OY heads X Y...   the manual vehicles on hexes (X, Y)... show their
#                                            drivers' heads in a skin's colours
#   unit_pixels.py SHOT OX OY bar X Y        the vehicle on hex (X, Y) shows its health bar, in
#                                            the full bar's green
#   unit_pixels.py SHOT OX OY nobar X Y      it shows none, and its picture is drawn
#   unit_pixels.py SHOT OX OY wild           the unit the view is centred on, a tiger, shows its
#                                            fur in the tiger's skin colour
#   unit_pixels.py SHOT OX OY tamed          it shows side 1's colour and none of that fur
# A unit's picture is found by its side colour (side 1 wears blue; the ground is green and
# brown). Hex (x, y) lies at map pixel (28 x - 14 y, 18 y) less its height; where the view starts
# is found from the picture itself: side 1's workshop (21, 17) has the one side-coloured roof of
# its size, whose corner lies at (316, 290) when the view starts at the map's origin. The exit
# code is 0 when the check holds.
#
# The demo's people fight from the first ticks (side 2's raiders fall on the scientist by the
# base), so where each person stands when a screenshot is taken depends on how fast the machine
# ran the game: the people are counted as figures (a person's side-coloured body is a patch of
# about 16 x 14 pixels), while the buildings and vehicles, which nothing in the mission moves,
# are looked for on their own hexes.
import sys

from xwd_region import connected, read

W, H = 640, 480
BUILDINGS = [(23, 14), (26, 11), (21, 17), (30, 18)]  # side 1's depot and its three buildings
VEHICLES = [(24, 20), (29, 21)]  # side 1's two vehicles
EMPTY = [(16, 9), (15, 11), (20, 20)]  # meadow west of the base, where nothing stands
# Side 1 starts with seven people (six by the base and the scout). The picture is taken with the
# game paused in its first seconds, when the raid has felled one person at most; two people
# standing in one spot make one patch.
LEAST_PEOPLE = 3


def blue(p):
    r, g, b = p
    return b > 100 and b > r + 50 and b > g + 30


ROOF, ROOF_AT = (21, 17), (316, 290)
# The face panels cover the view's bottom from this row on: a hex whose box reaches them is not
# judged.
PANELS_TOP = 400


def count(rows, x, y, left, right, up, down, shift=(0, 0)):
    """Side-coloured pixels in the box round hex (x, y): LEFT..RIGHT, UP..DOWN pixels of it."""
    px, py = 28 * x - 14 * y + shift[0], 18 * y + shift[1]
    n = 0
    for yy in range(max(0, py - up), min(H, py + down)):
        for xx in range(max(0, px - left), min(W, px + right + 1)):
            n += blue(rows[yy][xx])
    return n


def patches(rows):
    """The side-coloured patches: (left, top, width, height, pixels), four-connected."""
    found = []
    for points in connected(rows, blue):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        found.append((min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1,
                      len(points)))
    return found


def person(patch):
    _, _, w, h, n = patch
    return 10 <= w <= 22 and 8 <= h <= 22 and 80 <= n <= 300


def roof(patch):
    _, _, w, h, n = patch
    return 60 <= w <= 76 and 28 <= h <= 40 and n >= 1500


def view_shift(found):
    """Where the view starts, from the workshop's roof among the side-coloured patches; None when
    the roof is not found once."""
    roofs = [p for p in found if roof(p)]
    if len(roofs) != 1:
        print("the workshop's roof is not found once:", [(p[0], p[1]) for p in roofs])
        return None
    shift = (roofs[0][0] - ROOF_AT[0], roofs[0][1] - ROOF_AT[1])
    print("the view starts at", (-shift[0], -shift[1]), "of the map")
    return shift


def standing(rows):
    found = patches(rows)
    shift = view_shift(found)
    if shift is None:
        return False
    def shown(x, y, down):
        return 18 * y + shift[1] + down <= PANELS_TOP

    buildings = [count(rows, x, y, 34, 34, 40, 10, shift) for x, y in BUILDINGS if shown(x, y, 10)]
    vehicles = [count(rows, x, y, 24, 24, 20, 10, shift) for x, y in VEHICLES if shown(x, y, 10)]
    empty = [count(rows, x, y, 10, 10, 34, 6, shift) for x, y in EMPTY if shown(x, y, 6)]
    people = [p for p in found if person(p)]
    print("side-coloured pixels on the buildings' hexes:", buildings, "on the vehicles':",
          vehicles, "on the meadow:", empty)
    print("people drawn:", len(people), "at", [(p[0], p[1]) for p in people])
    return (len(buildings) >= 3 and min(buildings) >= 100 and min(vehicles, default=100) >= 100
            and max(empty, default=0) == 0 and len(people) >= LEAST_PEOPLE)


# Side 1's second vehicle comes damaged and smokes. Its puffs are grey: over the meadow a puff's
# pixel is barely greener than it is red or blue, where the grass is green by 30 and more, and the
# shadows keep 20 of it. The wind drives the puffs to the east as they rise.
SMOKER = VEHICLES[1]
SMOKE_BOX = (-25, 30, -60, -25)  # left, right, up, down from the hex's centre


def smoke_pixels(rows, shift):
    """The grey pixels in the box above the smoking vehicle; None while a person (a side-coloured
    figure) stands by it, whose hair and shadow are as dark as the smoke."""
    px, py = 28 * SMOKER[0] - 14 * SMOKER[1] + shift[0], 18 * SMOKER[1] + shift[1]
    left, right, up, down = SMOKE_BOX
    # A person's body within 25 pixels of the box: its legs and shadow may reach into it.
    for x, y, w, h, _ in filter(person, patches(rows)):
        if (x < px + right + 25 and x + w > px + left - 25 and y < py + down + 25
                and y + h > py + up - 25):
            return None
    found = set()
    for y in range(py + up, py + down):
        for x in range(px + left, px + right):
            r, g, b = rows[y][x]
            if g - max(r, b) < 20 and abs(r - b) < 40 and max(r, g, b) < 170:
                found.add((x, y))
    return found


def smoke(rows, later):
    shift = view_shift(patches(rows))
    if shift is None:
        return False
    first, second = smoke_pixels(rows, shift), smoke_pixels(later, shift)
    if first is None or second is None:
        print("a person stands where the smoke rises")
        return False
    moved = len(first ^ second)
    print("smoke pixels:", len(first), "then", len(second), "changed:", moved)
    # A few puffs cover a few hundred pixels; more is something else (a closed game screen).
    return 12 <= max(len(first), len(second)) <= 400 and moved >= 8


# The demo's watch fire (hex 26, 16), on the meadow east of side 1's depot: its sparks rise up to
# 30 pixels above the hex's point and sway 5 pixels to each side; a spark picture is 16 pixels
# wide and high.
FIRE = (26, 16)
SPARK_BOX = (-30, 30, -60, 20)  # left, right, up, down from the hex's centre


def spark(p):
    # The sparks' pale yellow and orange, however much of the grass shows through them; the
    # grass and the side colours are darker or bluer.
    r, g, b = p
    return r >= 220 and g >= 170 and r > b + 40


def spark_pixels(rows, shift):
    """The spark-coloured pixels inside the box above the fire."""
    px, py = 28 * FIRE[0] - 14 * FIRE[1] + shift[0], 18 * FIRE[1] + shift[1]
    left, right, up, down = SPARK_BOX
    return {(x, y) for y in range(max(0, py + up), min(PANELS_TOP, py + down))
            for x in range(max(0, px + left), min(W, px + right)) if spark(rows[y][x])}


def sparks(rows, later):
    shift = view_shift(patches(rows))
    if shift is None:
        return False
    first, second = spark_pixels(rows, shift), spark_pixels(later, shift)
    kept = len(first & second)
    print("spark pixels above the fire:", len(first), "then", len(second), "in both:", kept)
    # Eight sparks, each a few pixels of its bright middle. They rise a pixel every game tick, so
    # between two screenshots most have moved: a light that stays put (a lamp on a roof) is none.
    return min(len(first), len(second)) >= 8 and kept * 2 < min(len(first), len(second))


def dim_blue(p):
    # The side colour at three tenths (a vehicle with nobody inside): blue still leads, darkly.
    r, g, b = p
    return 20 <= b <= 90 and b > r + 15 and b > g + 10


def vehicle_colour(rows, x, y, lit):
    """Whether the vehicle on hex (x, y) wears its side's colour (lit) or the colour dimmed."""
    shift = view_shift(patches(rows))
    if shift is None:
        return False
    box = vehicle_box(rows, x, y, shift)
    full, dim = sum(map(blue, box)), sum(map(dim_blue, box))
    print("on the vehicle's hex: side-coloured pixels", full, "dimmed ones", dim)
    return full >= 100 if lit else full <= 10 and dim >= 100


def hex_box(rows, x, y, shift, side, up, down):
    """The pixels round hex (x, y), SIDE to the left and the right, UP above and DOWN below it,
    above the panels."""
    px, py = 28 * x - 14 * y + shift[0], 18 * y + shift[1]
    return [rows[yy][xx] for yy in range(max(0, py - up), min(PANELS_TOP, py + down))
            for xx in range(max(0, px - side), min(W, px + side + 1))]


def vehicle_box(rows, x, y, shift):
    """The pixels round the vehicle on hex (x, y), above the panels."""
    return hex_box(rows, x, y, shift, 24, 20, 10)


# A weapon's mount (about 38 pixels) and barrel lie in other shades of the side ramp than the
# hull they stand on.
LEAST_WEAPON_PIXELS = 15


def weapon_colour(rows, armed, bare):
    shift = view_shift(patches(rows))
    if shift is None:
        return False
    with_weapon, without = vehicle_box(rows, *armed, shift), vehicle_box(rows, *bare, shift)
    plain = {p for p in without if blue(p)}
    own = [p for p in with_weapon if blue(p) and p not in plain]
    print("side-coloured pixels on the bare vehicle:", sum(map(blue, without)), "on the armed one:",
          sum(map(blue, with_weapon)), "of shades the bare one lacks:", len(own), sorted(set(own)))
    return len(plain) > 0 and sum(map(blue, without)) >= 100 and len(own) >= LEAST_WEAPON_PIXELS


def bar_green(p):
    # The full part of a health bar (90, 220, 90): greener than any grass of the meadow.
    r, g, b = p
    return g >= 200 and abs(r - 90) <= 16 and abs(b - 90) <= 16


# A vehicle's bar is 40 pixels long and two high inside its frame; a full one shows all of them.
LEAST_BAR_PIXELS = 40


def health_bar(rows, x, y, shown):
    shift = view_shift(patches(rows))
    if shift is None:
        return False
    # The frame and the bars stand over the vehicle's picture, from its roof up.
    over = hex_box(rows, x, y, shift, 30, 50, 10)
    green, body = sum(map(bar_green, over)), sum(map(blue, vehicle_box(rows, x, y, shift)))
    print("health bar pixels on the vehicle:", green, "side-coloured pixels on it:", body)
    return green >= LEAST_BAR_PIXELS if shown else green <= 3 and body >= 100


def skin(p):
    # A light skin: red leads green, green leads blue; the meadow is green, the side blue, and a
    # head whose own colours lay in its first ramp came out almost black.
    r, g, b = p
    return r >= 150 and r > g + 20 and g > b + 20


# A head is 12 pixels across; its face, less the hair and the eyes, shows 30 and more.
LEAST_SKIN_PIXELS = 20


def drivers_heads(rows, hexes):
    shift = view_shift(patches(rows))
    if shift is None:
        return False
    found = [sum(map(skin, vehicle_box(rows, x, y, shift))) for x, y in hexes]
    print("skin-coloured pixels on the vehicles:", found)
    return min(found) >= LEAST_SKIN_PIXELS


def fur(p):
    # The tiger's skin ramp (0x3D8BC8, orange) in its brighter half; the dry grass is yellower.
    r, g, b = p
    return r >= 150 and r - g >= 45 and g - b >= 40


# Where the unit the view is centred on stands (a box round the view's middle, above the
# panels).
CENTRE_BOX = (280, 190, 360, 270)


def centred_tiger(rows, tamed):
    left, top, right, bottom = CENTRE_BOX
    box = [rows[y][x] for y in range(top, bottom) for x in range(left, right)]
    furs, blues = sum(map(fur, box)), sum(map(blue, box))
    print("round the view's middle: fur-coloured pixels", furs, "side-coloured", blues)
    return furs <= 5 and blues >= 60 if tamed else furs >= 60


def colours(rows):
    return len({p for r in rows for p in r})


def main():
    shot, ox, oy, what = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    rows = read(shot, ox, oy, W, H)
    if what == "view":
        shift = view_shift(patches(rows))
        return 1 if shift is None else 0
    if what == "standing":
        # A window of one colour (the renderer's clear colour) has no map drawn in it yet.
        n = colours(rows)
        if n < 64:
            print("the view shows", n, "colours: no map is drawn")
            return 1
        return 0 if standing(rows) else 1
    if what in ("wild", "tamed"):
        return 0 if centred_tiger(rows, what == "tamed") else 1
    if what == "weapon":
        armed, bare = (int(sys.argv[5]), int(sys.argv[6])), (int(sys.argv[7]), int(sys.argv[8]))
        return 0 if weapon_colour(rows, armed, bare) else 1
    if what == "heads":
        numbers = [int(a) for a in sys.argv[5:]]
        return 0 if drivers_heads(rows, list(zip(numbers[::2], numbers[1::2]))) else 1
    if what in ("bar", "nobar"):
        return 0 if health_bar(rows, int(sys.argv[5]), int(sys.argv[6]), what == "bar") else 1
    if what in ("lit", "unlit"):
        return 0 if vehicle_colour(rows, int(sys.argv[5]), int(sys.argv[6]), what == "lit") else 1
    later = read(sys.argv[5], ox, oy, W, H)
    if what == "smoke":
        return 0 if smoke(rows, later) else 1
    if what == "sparks":
        return 0 if sparks(rows, later) else 1
    if what == "gathered":
        x, y = int(sys.argv[6]), int(sys.argv[7])
        # The hex and its neighbours, where the units of one move order stand once they arrive.
        def near(rows):
            return sum(blue(rows[yy][xx]) for yy in range(max(0, y - 40), min(H, y + 30))
                       for xx in range(max(0, x - 56), min(W, x + 57)))
        first, last = near(rows), near(later)
        print("side-coloured pixels round the ordered hex before:", first, "after:", last)
        # A person's body is about 80 to 300 side-coloured pixels. The order leaves its units
        # free, and those that find work or enemies within reach once they stop go on to them
        # (and the others stop where the first ones leave them room), so one more body there is
        # what the walk is sure to show.
        return 0 if last >= first + 80 else 1
    before = {(x, y) for y in range(H) for x in range(W) if blue(rows[y][x])}
    after = {(x, y) for y in range(H) for x in range(W) if blue(later[y][x])}
    gone, new = len(before - after), len(after - before)
    print("side-coloured pixels gone:", gone, "new:", new)
    return 0 if gone >= 30 and new >= 30 else 1


if __name__ == "__main__":
    sys.exit(main())
