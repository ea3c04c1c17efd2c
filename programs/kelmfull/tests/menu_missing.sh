#!/usr/bin/env bash
# What a window test says when the main menu never showed, to tell whether the game or the X
# server lost it: what the screen picture FILE shows around (X, Y), whether the X server still
# answers the test, its top windows (whether the game's is there, where and mapped), and the
# game's own last notes on its window and frames (a logging run's DX log, in the game folder FILE
# lies in).
#   menu_missing.sh FILE X Y
here=$(cd "$(dirname "$0")" && pwd)
seen=$(python3 "$here/xwd_pixel.py" "$1" describe "$2" "$3" 2>&1) ||
    seen="no picture of the screen: $(echo "$seen" | tail -1)"
echo "$seen"
# A picture of the screen may be an old one when the X server stopped answering the test.
if ! reached=$(xwd -root -silent 2>&1 >/dev/null); then
    echo "the X server on ${DISPLAY:-no display} refuses the test now: $reached"
fi
windows=""
for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    windows="$windows; $(xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '
        /^xwininfo: Window id:/ { sub(/^xwininfo: Window id: [^ ]+ /, ""); name = $0 }
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ +Width:/ { w = $NF } /^ +Height:/ { h = $NF } /Map State:/ { state = $NF }
        END { printf "%s %s %sx%s+%s+%s %s", id, name, w, h, x, y, state }')"
done
echo "X windows on ${DISPLAY:-no display}: ${windows#; }"
log=$(ls "$(dirname "$1")"/debug/LOG_*_DX.txt 2>/dev/null | head -1)
if [ -n "$log" ]; then
    tr -d '\r\000' < "$log" | grep -m1 "InitDirectDraw: " || echo "the game made no window yet"
    tr -d '\r\000' < "$log" | grep "Frames " | tail -1
else
    echo "the game wrote no DX log"
fi
