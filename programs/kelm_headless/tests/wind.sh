#!/bin/bash
# The wind through the runner's saved games of the demo mission. The game starts with the wind's
# fixed values (a segment from step 0 to step 0), and each game tick takes one wind step: the
# save after tick N holds the step count N, a segment from x1 to x2 about it (x1 < N <= x2), and
# the strength now as the rounded blend of the segment's ends, weighted by the squares of the
# distances to the other end; the first tick begins a segment where the start's fixed one ended.
# A game loaded from the save after tick 500 and run on for 100 ticks holds the wind of the run
# that never stopped.
#   wind.sh RUNNER GAME QVPPAK WORK
set -u
runner=$1 game=$2 qvppak=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
fail() { echo "$1"; exit 1; }
save() { # save NAME TICKS [ARGUMENTS]: runs the demo for TICKS ticks, saves and unpacks NAME.qvp
    local name=$1 ticks=$2
    shift 2
    "$runner" demo --game "$game" --ticks "$ticks" --save-at "$ticks" "$name.qvp" "$@" \
        >/dev/null 2>"$name.err" || fail "the run saving $name failed: $(cat "$name.err")"
    "$qvppak" -filename "$name.qvp" -extract -nowait >/dev/null 2>&1
    [ -s "$name/map.bin2" ] || fail "$name.qvp holds no map stream"
}
save s0 0
save s1 1
save s500 500
save s600 600
"$runner" demo --game "$game" --ticks 100 --load s500.qvp --save-at 100 l600.qvp >/dev/null \
    2>l600.err || fail "the loaded game did not run on: $(cat l600.err)"
"$qvppak" -filename l600.qvp -extract -nowait >/dev/null 2>&1
python3 - <<'PY'
import re, struct, sys

def wind(name):
    """The wind of a binary map stream: after the last random stream's seed (keyword 70, stream
    22), keyword 71 with the step counts x1, x, x2, keyword 72 with the strengths y1, y, y2 and
    keyword 73 with the spread, each number little-endian."""
    data = open(f"{name}/map.bin2", "rb").read()
    found = [m.start() for m in re.finditer(rb"\x46\x16\x00\x00\x00.{4}\x47", data, re.S)]
    if len(found) != 1:
        sys.exit(f"{name}: {len(found)} wind sections, not one")
    at = found[0] + 10
    x1, x, x2 = struct.unpack_from("<3i", data, at)
    if data[at + 12] != 72 or data[at + 37] != 73 or data[at + 46] != 69:
        sys.exit(f"{name}: the wind section is not steps, strengths and spread")
    y1, y, y2 = struct.unpack_from("<3d", data, at + 13)
    (spread,) = struct.unpack_from("<d", data, at + 38)
    return x1, x, x2, y1, y, y2, spread

start = wind("s0")
if start[:3] != (0, 0, 0):
    sys.exit(f"the new game's wind has taken steps: {start}")
for name, ticks in (("s1", 1), ("s500", 500), ("s600", 600), ("l600", 600)):
    x1, x, x2, y1, y, y2, spread = w = wind(name)
    if x != ticks or not x1 < x <= x2:
        sys.exit(f"{name}: wind step {x} in the segment {x1}..{x2} after {ticks} ticks")
    a, b = ((x - x1) / (x2 - x1)) ** 2, ((x2 - x) / (x2 - x1)) ** 2
    if y != round((y1 * b + y2 * a) / (a + b)) or spread < 0:
        sys.exit(f"{name}: strength {y} and spread {spread} do not follow the segment {w}")
x1, _, _, y1, _, _, _ = wind("s1")
if (x1, y1) != (start[2], start[5]):
    sys.exit(f"the first segment starts at step {x1}, strength {y1}, not where the start's ends: {start}")
if wind("l600") != wind("s600"):
    sys.exit(f"the loaded game's wind {wind('l600')} is not the straight run's {wind('s600')}")
print("the wind after 600 ticks:", wind("s600"))
PY
