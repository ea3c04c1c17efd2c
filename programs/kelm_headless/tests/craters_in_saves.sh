#!/bin/bash
# The craters the demo skirmish's fighting leaves travel in its saved games: the save after tick
# 12000 holds craters in its crater section, seven integers each (mark, hex x, hex y, node, type,
# picture, fog), and the game loaded from it and saved at once holds the same craters in the same
# order.
#   craters_in_saves.sh RUNNER GAME QVPPAK WORK
. "$(dirname "$0")/common.sh" "$1" "$2" "" "$4"
qvppak=$3
"$runner" _skirmish_demo --game "$game" --ticks 12000 --save-at 12000 s12000.qvp >/dev/null \
    2>err.txt || fail "the saving run failed: $(cat err.txt)"
"$runner" _skirmish_demo --game "$game" --ticks 0 --load s12000.qvp --save-at 0 again.qvp \
    >/dev/null 2>err.txt || fail "the loaded game was not saved again: $(cat err.txt)"
for name in s12000 again; do
    "$qvppak" -filename "$name.qvp" -extract -nowait >/dev/null 2>&1
    [ -s "$name/map.bin2" ] || fail "$name.qvp holds no map stream"
done
python3 - <<'PY'
import struct, sys

def craters(name):
    """The crater section of a binary map stream: it follows the explosions' closing keyword
    (186) as keyword 242, holds keyword 110 and seven little-endian integers per crater, and ends
    with keyword 243."""
    data = open(f"{name}/map.bin2", "rb").read()
    at = data.find(b"\xba\xf2")
    if at < 0:
        sys.exit(f"{name}: no crater section after the explosions")
    at += 2
    out = []
    while data[at] == 110:
        out.append(struct.unpack_from("<7i", data, at + 1))
        at += 29
    if data[at] != 243:
        sys.exit(f"{name}: the crater section ends with {data[at]}, not 243")
    return out

saved, again = craters("s12000"), craters("again")
if not saved:
    sys.exit("the save after the fighting holds no craters")
for c in saved:
    if not 1 <= c[4] <= 4 or not 0 <= c[3] <= 6 or not 0 <= c[6] <= 255:
        sys.exit(f"a crater out of its ranges: {c}")
if saved != again:
    sys.exit(f"the loaded game saved other craters: {saved} then {again}")
print(f"{len(saved)} craters saved, loaded and saved again")
PY
