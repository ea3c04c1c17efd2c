#!/usr/bin/env bash
# Starts the game in an X server of its own (Xvfb, Mesa's software OpenGL), takes a screenshot of
# the screen once the game draws its frames, and checks that the game's window shows the
# renderer's clear colour (58, 58, 73) where nothing else is drawn yet.
set -u
program=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work"/
export KELM_HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy KELM_NO_DIALOGS=1
unset SDL_VIDEODRIVER

cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
"$1" SKIP WINDOW CUSTOMRES 640 480 &
pid=$!
# The main block waits two seconds before the start-up.
sleep 4
xwd -root -silent > "$2"
kill -TERM "$pid"
wait "$pid"
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh" "$program" "$work/shot.xwd"
code=$?
[ "$code" -eq 0 ] || { echo "the game ended with $code"; exit 1; }
[ -s "$work/shot.xwd" ] || { echo "no screenshot"; exit 1; }
# The window is centred: the screen's middle pixel is the game's.
python3 - "$work/shot.xwd" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height = header[0], header[4], header[5]
bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
pixels = header_size + ncolors * 12
x, y = width // 2, height // 2
offset = pixels + y * bytes_per_line + x * (bits_per_pixel // 8)
b, g, r = data[offset], data[offset + 1], data[offset + 2]
if header[7] == 1:  # MSB first
    r, g, b = data[offset + 1], data[offset + 2], data[offset + 3]
print("middle pixel", r, g, b)
sys.exit(0 if (r, g, b) == (58, 58, 73) else 1)
PY
