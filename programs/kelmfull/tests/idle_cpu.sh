#!/usr/bin/env bash
# Idle in the main menu the game draws only when its picture changes and sleeps between frames:
# in an X server of its own (Xvfb, Mesa's software OpenGL) at 1280 x 800, the running game left
# alone in the menu at the limit the menu script sets takes under 15 % of one core: the user and
# system time of all the process's threads over five seconds, Mesa's rasteriser threads
# ("llvmpipe-N", which draw what a graphics card would draw) included; their share is printed
# apart, once the menu's scene has come to rest. It also prints the start-up time to the first
# menu frame from the game's log.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
limit=${KELM_IDLE_CPU_LIMIT:-15}

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 1280 800 > "$work/stdout.txt" &
pid=\$!
$(idle_measure_functions)
wait_for_menu 542 206 "$work/menu.xwd" "$here" ||
    { seen=\$("$here/menu_missing.sh" "$work/menu.xwd" 542 206); stop_game; echo "no menu (\$seen)"; exit 1; }
# The menu's scene moves until its crate rests on the floor; the menu's own start (its intro
# film, skipped here) settles in a few frames.
wait_for_log "Menu scene: the crate rests" "$work/stdout.txt" 1200 || { stop_game; cat "$work/stdout.txt"; echo "the menu's scene never came to rest"; exit 1; }
sleep 2
measure_idle
stop_game || { echo "the game did not end normally"; exit 1; }
cat "$work/stdout.txt"
echo "idle in the menu: \$percent % of one core (limit $limit %), of it the software rasteriser \$raster %"
grep -h "First menu frame after" "$work"/debug/LOG_*_times.txt 2>/dev/null | tail -1
if [ -n "${KELM_GAME_SANITIZED:-}" ]; then echo "sanitized build: the figure is not judged"; exit 77; fi
[ "\$percent" -lt $limit ]
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" "$work/run.sh"
