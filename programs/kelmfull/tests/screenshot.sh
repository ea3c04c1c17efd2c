#!/usr/bin/env bash
# Starts the game in an X server of its own (Xvfb, Mesa's software OpenGL), takes screenshots of
# the screen while the game runs, and checks that the game's window shows the renderer's clear
# colour (58, 58, 73) where nothing else is drawn: the interface is only a see-through desktop.
# The pixel looked at, (300, 300), lies 100 pixels left of the middle of the 800 x 600 screen,
# clear of the mouse cursor that the X server puts in the middle. A slow (sanitized) build on a
# loaded machine gets up to 120 seconds to show its first frames; a game that ends early ends the
# wait.
. "$(dirname "$0")/common.sh"
# An interface of one see-through desktop in place of the menu.
rm -rf "$work/lua"
mkdir "$work/lua"
echo "kgui_set(0, PROP_COL1, 0, 0, 0, 0)" > "$work/lua/start.lua"
unset SDL_VIDEODRIVER

clear_colour_run_head
cat >> "$work/run.sh" <<'INNER'
echo "middle pixel: $seen"
kill -0 "$pid" 2>/dev/null || echo "the game ended before its frame showed"
kill -TERM "$pid"
wait "$pid" || exit 1
[ "$seen" = "58 58 73" ]
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" "$program" "$work" "$here"
code=$?
[ "$code" -eq 0 ] || { echo "no frame in the clear colour, or the game did not end normally"; exit 1; }
echo "screenshot: ok"
