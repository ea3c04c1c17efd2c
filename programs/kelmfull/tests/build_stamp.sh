#!/usr/bin/env bash
# The test build's stamp on the desktop: kelm_debug, a test build, and kelmfull, a release build,
# each run in an X server of its own (Xvfb, Mesa's software OpenGL) with an interface of one
# see-through desktop, in a 640 x 480 window that the 800 x 600 screen centres. Once the
# renderer's clear colour (58, 58, 73) shows, the 30 pixel strip along the window's bottom, where
# the stamp's label lies, holds the stamp's text in kelm_debug and nothing but the clear colour in
# kelmfull.
#   build_stamp.sh KELM_DEBUG GAME KELMFULL
. "$(dirname "$0")/common.sh"
release=$3
rm -rf "$work/lua"
mkdir "$work/lua"
echo "kgui_set(0, PROP_COL1, 0, 0, 0, 0)" > "$work/lua/start.lua"
unset SDL_VIDEODRIVER

clear_colour_run_head
cat >> "$work/run.sh" <<'INNER'
# The desktop's label is drawn within a few frames of the clear colour; on a loaded machine
# those take longer, so the strip is read again until it holds more than the clear colour, for
# up to 10 seconds (the release build, which draws nothing there, takes them all).
[ "$seen" = "58 58 73" ] || { kill -TERM "$pid"; wait "$pid"; exit 1; }
for try in $(seq 1 20); do
    sleep 0.5
    xwd -root -silent > "$2/shot.xwd" || continue
    [ "$(python3 "$3/xwd_region.py" "$2/shot.xwd" 80 510 640 30 colours)" -gt 1 ] && break
done
kill -TERM "$pid"
wait "$pid" || exit 1
INNER
chmod +x "$work/run.sh"
# The number of colours in the window's bottom strip (x 80 to 720, y 510 to 540 of the screen).
strip() {
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" "$1" "$work" "$here" >/dev/null 2>&1 ||
        { echo "$1 showed no frame, or did not end normally"; exit 1; }
    python3 "$here/xwd_region.py" "$work/shot.xwd" 80 510 640 30 colours
}
stamped=$(strip "$program")
plain=$(strip "$release")
echo "colours in the bottom strip: test build $stamped, release build $plain"
[ "$plain" -eq 1 ] || { echo "the release build draws something along the bottom"; exit 1; }
[ "$stamped" -gt 1 ] || { echo "the test build shows no stamp at the desktop's bottom"; exit 1; }
