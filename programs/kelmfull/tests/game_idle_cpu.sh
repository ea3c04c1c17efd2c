#!/usr/bin/env bash
# Idle on the game screen the game sleeps as the frame-rate limiter says: in an X server of its
# own (Xvfb, Mesa's software OpenGL) the demo mission started with Play and left alone takes under
# 15 % of one core: the user and system time of the game's own threads over five seconds, the
# simulation's ticks and the map view's frames included. Mesa's rasteriser threads
# ("llvmpipe-N") draw what a graphics card would draw, so their time is printed but not judged.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
limit=${KELM_IDLE_CPU_LIMIT:-15}

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
# The start-up waits two seconds; then Play (menu.lua's layout, the window centred on the
# screen), and time for the game screen to settle and for the mission's opening skirmish (side
# 1's vehicles firing on the raiders by its base) to end: idle is what is measured.
sleep 6
xdotool mousemove 400 282 click 1
xdotool mousemove 400 300
# The single game's loading screen waits for a key.
for try in \$(seq 1 600); do
    grep -qs "opens: FROMQV_LOADING_PRESSKEY" "$work"/debug/LOG_*_DX.txt && break
    sleep 0.1
done
for try in \$(seq 1 60); do
    grep -qs "(FROMQV_LOADING_PRESSKEY) closed with" "$work"/debug/LOG_*_DX.txt && break
    xdotool key Return
    sleep 0.5
done
sleep 24
grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt || { kill -TERM \$pid; wait \$pid; echo "the game screen did not tick"; exit 1; }
# CPU ticks of the process's threads, the rasteriser's (\$1 = 1) or the game's own (\$1 = 0).
ticks() {
    local sum=0 task
    for task in /proc/\$pid/task/*; do
        local name; name=\$(cat "\$task/comm" 2>/dev/null) || continue
        case "\$name" in llvmpipe*) [ "\$1" = 1 ] || continue ;; *) [ "\$1" = 0 ] || continue ;; esac
        sum=\$(( sum + \$(awk '{print \$14 + \$15}' "\$task/stat" 2>/dev/null || echo 0) ))
    done
    echo \$sum
}
hz=\$(getconf CLK_TCK)
a=\$(ticks 0); ra=\$(ticks 1); t0=\$(date +%s%N)
sleep 5
b=\$(ticks 0); rb=\$(ticks 1); t1=\$(date +%s%N)
kill -TERM \$pid
wait \$pid || { echo "the game did not end normally"; exit 1; }
percent=\$(( (b - a) * 100000000000 / hz / (t1 - t0) ))
raster=\$(( (rb - ra) * 100000000000 / hz / (t1 - t0) ))
echo "idle on the game screen: \$percent % of one core (limit $limit %), software rasteriser \$raster %"
if [ -n "${KELM_GAME_SANITIZED:-}" ]; then echo "sanitized build: the figure is not judged"; exit 77; fi
[ "\$percent" -lt $limit ]
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh"
