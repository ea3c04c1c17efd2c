# Counts the pixels of a rectangle that a map mark tints:
#   tint_pixels.py BEFORE AFTER X Y W H [marker | white | oil]
# prints how many pixels of the rectangle changed between the two XWD screenshots and, in AFTER,
# are strongly green or strongly red (one channel at least 60 above both others and higher than
# it was), as a half-shaded green (can be placed) or red (cannot) placement ghost leaves them;
# with "marker", only the bright green of the move order's marker (green at least 235, red and
# blue at most 100), which no health bar reaches; with "white", the near white (every channel at
# least 235) of a waypoint flag's pennant and of the own unit's path line; with "oil", the pink
# of the oil deposit's symbol (red at least 200, green at most 60, blue 100..180), whether it
# changed or not.
import sys

import xwd_region


def tinted(old, new):
    for c in (0, 1):
        others = [new[k] for k in range(3) if k != c]
        if new[c] >= max(others) + 60 and new[c] > old[c]:
            return True
    return False


def marker_green(_old, new):
    return new[1] >= 235 and new[0] <= 100 and new[2] <= 100


def white(_old, new):
    return min(new) >= 235


def oil(_old, new):
    return new[0] >= 200 and new[1] <= 60 and 100 <= new[2] <= 180


MODES = {"marker": marker_green, "white": white, "oil": oil}
CHANGED_ONLY = {"marker", "white"}


def main():
    before, after = sys.argv[1], sys.argv[2]
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    mode = sys.argv[7] if len(sys.argv) > 7 else ""
    test = MODES.get(mode, tinted)
    changed = mode in CHANGED_ONLY or not mode
    old_rows = xwd_region.read(before, x, y, w, h)
    new_rows = xwd_region.read(after, x, y, w, h)
    print(sum(1 for old_row, new_row in zip(old_rows, new_rows)
              for old, new in zip(old_row, new_row)
              if (old != new or not changed) and test(old, new)))


if __name__ == "__main__":
    main()
