#!/usr/bin/env bash
# Starts the game in an X server of its own (Xvfb, Mesa's software OpenGL), takes screenshots of
# the screen while the game runs, and checks that the game's window shows the renderer's clear
# colour (58, 58, 73) where nothing else is drawn: the interface is only a see-through desktop.
# The pixel looked at lies 100 pixels left of the middle, clear of the mouse cursor that the X
# server puts in the middle. A slow (sanitized) build gets up to 30 seconds to show its first
# frames.
set -u
program=$1
game=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work"/
# An interface of one see-through desktop in place of the menu.
rm -rf "$work/lua"
mkdir "$work/lua"
echo "kgui_set(0, PROP_COL1, 0, 0, 0, 0)" > "$work/lua/start.lua"
# Sanitized builds: leaks inside system libraries (the OpenGL driver, D-Bus) are not ours.
# Quoted for the sanitizers, which split their options at blanks.
supp=$(cd "$here/../../.." && pwd)/cmake/lsan_system_libraries.supp
export LSAN_OPTIONS="suppressions=\"$supp\""
export KELM_HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy KELM_NO_DIALOGS=1
unset SDL_VIDEODRIVER

# The pixel 100 left of the middle of an XWD screenshot (the game's window is centred) as "r g b".
cat > "$work/middle.py" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height = header[0], header[4], header[5]
bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
offset = header_size + ncolors * 12 + (height // 2) * bytes_per_line + (width // 2 - 100) * (bits_per_pixel // 8)
if header[7] == 1:  # most significant byte first
    r, g, b = data[offset + 1], data[offset + 2], data[offset + 3]
else:
    b, g, r = data[offset], data[offset + 1], data[offset + 2]
print(r, g, b)
PY

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
"$1" SKIP WINDOW CUSTOMRES 640 480 &
pid=$!
seen=""
for try in $(seq 1 30); do
    sleep 1
    xwd -root -silent > "$2/shot.xwd" || continue
    seen=$(python3 "$2/middle.py" "$2/shot.xwd")
    [ "$seen" = "58 58 73" ] && break
done
echo "middle pixel: $seen"
kill -TERM "$pid"
wait "$pid" || exit 1
[ "$seen" = "58 58 73" ]
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh" "$program" "$work"
code=$?
[ "$code" -eq 0 ] || { echo "no frame in the clear colour, or the game did not end normally"; exit 1; }
echo "screenshot: ok"
