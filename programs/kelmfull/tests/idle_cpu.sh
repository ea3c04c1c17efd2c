#!/usr/bin/env bash
# Idle in the main menu the game sleeps as the frame-rate limiter says: in an X server of its own
# (Xvfb, Mesa's software OpenGL) the running game, left alone in the menu at the limit the menu
# script sets, takes under 10 % of one core: the user and system time of the game's own threads
# over five seconds. Mesa's rasteriser threads ("llvmpipe-N") draw what a graphics card would
# draw, so their time is printed but not judged. It also prints the start-up time to the first
# menu frame from the game's log.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
limit=${KELM_IDLE_CPU_LIMIT:-10}

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
# The start-up waits two seconds; give the menu time to settle.
sleep 6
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
echo "idle in the menu: \$percent % of one core (limit $limit %), software rasteriser \$raster %"
grep -h "First menu frame after" "$work"/debug/LOG_*_times.txt 2>/dev/null | tail -1
if [ -n "${KELM_GAME_SANITIZED:-}" ]; then echo "sanitized build: the figure is not judged"; exit 77; fi
[ "\$percent" -lt $limit ]
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh"
