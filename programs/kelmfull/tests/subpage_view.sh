#!/usr/bin/env bash
# A command sub-page follows its unit's state at once: in a mod's mission on the demo's map
# (subpage.src) side 1's engineer "eng1" is selected, and a click on his Build button opens the
# Build sub-page, which in the mod's command panel shows his Free and Hold halves in slot 7 (where
# the demo's panel shows the track extension). The script has ordered him to hold his place, so
# Free shows released. At tick 200 the script orders him to stop, which sets him free: the
# sub-page, still open, shows Free pressed. The main page is rebuilt every 251 ms anyway; a
# sub-page only when its unit's icons change. Every wait is a bounded loop.
#   subpage_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER COMMAND_PANEL_FILE
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
# The first engineer of side 1 in the demo's map is unit 6.
engineer='/^  UNIT 6$/,/^    DEFINITION$/s/^    DEFINITION$/    DEFINITION\n      IDENT eng1/'
make_mod_mission "$3" subpage "$here/subpage.src" "$engineer" || exit 1
mod=subpage
# The mod's command panel: the demo's, with the Human page's Free and Hold (its slot 4) in slot 7
# of the Build page, for every nation. A page record: ID and base (16 bits each), the name (a
# length byte and 50 characters), then 4 nations x 9 slots x 2 halves of 16-bit button numbers.
mkdir -p "$work/mods/subpage/interface"
python3 - "$4" "$work/mods/subpage/interface/CommButtons.dat" <<'PATCH' || { echo "the command panel was not patched"; exit 1; }
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
pages, _ = struct.unpack_from("<ii", data, 0)
at = {}
for i in range(pages):
    o = 8 + 199 * i
    at[bytes(data[o + 5:o + 5 + data[o + 4]]).decode("latin-1")] = o + 55
human, build = at["Human"], at["Build"]
for nation in range(4):
    halves = struct.unpack_from("<hh", data, human + 2 * (nation * 18 + 4 * 2))
    struct.pack_into("<hh", data, build + 2 * (nation * 18 + 7 * 2), *halves)
open(sys.argv[2], "wb").write(data)
PATCH
# The command panel's slots (ingame.lua): 36 pixels, 2 apart, from 10 pixels in and 194 + 116
# above the window's bottom.
px=$((ox + 10)); py=$((oy + 480 - 194 - 116))
build_slot="$((px + 2 + 2 * 38 + 18)) $((py + 2 + 2 * 38 + 18))"
hold_slot="$((px + 2 + 38)) $((py + 2 + 2 * 38)) 36 36"
depot_slot="$((px + 2)) $((py + 2)) 36 36"
cat > "$work/watch.sh" <<WATCH
ticks() { cat "\$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
dx() { cat "\$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000'; }
# The hold order is carried out within the first ticks.
for try in \$(seq 1 240); do
    dx | grep -Eq "Command panel: page [1-9][0-9]* for unit 6:" && [ "\$(ticks)" -ge 40 ] && break
    sleep 0.25
done
before=\$(dx | grep -c "Command panel: page ")
xdotool mousemove $build_slot
sleep 0.3
xdotool click 1
for try in \$(seq 1 40); do
    [ "\$(dx | grep -c "Command panel: page ")" -gt \$before ] && break
    sleep 0.25
done
sleep 1
xwd -root -silent > "\$work/open.xwd"
ticks > "\$work/open_tick"
xdotool mousemove $((ox + 320)) $((oy + 240))
for try in \$(seq 1 2400); do
    [ "\$(ticks)" -ge 240 ] && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
sleep 1
xwd -root -silent > "\$work/stopped.xwd"
WATCH
play_and_watch "$work/watch.sh" || { echo "sub-page view: the run failed"; exit 1; }
dxlog=$(cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000')
grep -qs '"engineer",1,1' "$work"/debug/LOG_*.txt || { echo "the script did not select the engineer"; exit 1; }
grep -qs '"stopped",200' "$work"/debug/LOG_*.txt || { echo "the script did not stop the engineer"; exit 1; }
[ -s "$work/open.xwd" ] && [ -s "$work/stopped.xwd" ] || { echo "the game ended before its pictures were taken"; exit 1; }
[ "$(cat "$work/open_tick")" -lt 200 ] || { echo "the machine was too slow: the sub-page opened at tick $(cat "$work/open_tick")"; exit 1; }
echo "$dxlog" | grep "Command panel: page" | tail -3
python3 - "$here" "$work/open.xwd" "$work/stopped.xwd" $hold_slot $depot_slot <<'JUDGE' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from xwd_region import read
x, y, w, h = map(int, sys.argv[4:8])
# Slot 0 holds the Build sub-page's depot in both pictures: the sub-page stayed open (the main
# page shows Move there).
depot = [read(p, *map(int, sys.argv[8:12])) for p in sys.argv[2:4]]
if depot[0] != depot[1]:
    sys.exit("the Build sub-page did not stay open")
shown, later = read(sys.argv[2], x, y, w, h), read(sys.argv[3], x, y, w, h)
framed = sum(abs(p[0] - 20) < 12 and abs(p[1] - 24) < 12 and abs(p[2] - 40) < 12 for r in shown for p in r)
if framed < 100:
    sys.exit(f"slot 7 of the Build sub-page shows no button ({framed} framing pixels)")
changed = sum(p != q for a, b in zip(shown, later) for p, q in zip(a, b))
print(f"{changed} of the {w * h} pixels of the Free and Hold halves changed once the engineer stopped")
if changed < 50:
    sys.exit("the sub-page still shows the engineer holding his place")
JUDGE
echo "sub-page view: ok"
