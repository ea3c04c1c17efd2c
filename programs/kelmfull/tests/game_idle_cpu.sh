#!/usr/bin/env bash
# Idle on the game screen the game draws only when its picture changes and sleeps as the
# frame-rate limiter says: in an X server of its own (Xvfb, Mesa's software OpenGL) at
# 1280 x 800, the demo mission started with Play and left alone once its opening skirmish has
# ended is measured twice over five seconds, running and then paused with Space (a still game
# screen: nothing the player sees moves): the user and system time of all the process's threads,
# the simulation's ticks, the map view's frames and Mesa's rasteriser threads ("llvmpipe-N",
# which draw what a graphics card would draw) included, each busy thread's share printed. The
# still screen's whole process, the rasteriser's threads included, must take under 15 % of one
# core.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
limit=${KELM_IDLE_CPU_LIMIT:-15}

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 1280 800 > "$work/stdout.txt" &
pid=\$!
$(idle_measure_functions)
log="$work/debug/LOG_*_DX.txt"
play_to_first_tick "$work/menu.xwd" "$here" "\$log"
# Time for the game screen to settle and for the mission's opening skirmish (side 1's vehicles
# firing on the raiders by its base) to end: idle is what is measured.
sleep 24
measure_idle
echo "the running game screen: \$percent % of one core, of it the software rasteriser \$raster %"
# The pause takes with the next frame; the pictures still on their way settle within two
# seconds.
xdotool key space
sleep 2
measure_idle
stop_game || { echo "the game did not end normally"; exit 1; }
own=\$(( percent - raster ))
echo "the still game screen: \$percent % of one core (limit $limit %), of it the software rasteriser \$raster % and the game's own threads \$own %"
if [ -n "${KELM_GAME_SANITIZED:-}" ]; then echo "sanitized build: the figure is not judged"; exit 77; fi
[ "\$percent" -lt $limit ]
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" "$work/run.sh"
