#!/usr/bin/env bash
# The paused game screen draws again only what moves: in an X server of its own (Xvfb, Mesa's
# software OpenGL) at 1280 x 800, the demo mission is started with Play and paused with Space at
# its first tick, and the logging run's report of the paused period ("Map view in the last N ms,
# paused: F frames drew R rectangles again, ...", the map view's own count of what its frames
# drew again) is read. Paused, nothing on the map moves but the animated ground patch of the
# demo's start view, so a frame draws its rectangle again and nothing else: at most 2 rectangles
# a frame over the period, one for the patch and one of headroom. A unit drawn again in every
# frame although it did not change (a redraw flag left set) adds a rectangle to every frame. The
# figure counts rectangles, not time, so a loaded machine gives the same one in fewer frames.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
per_frame=2

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 1280 800 > "$work/stdout.txt" &
pid=\$!
$(idle_measure_functions)
log="$work/debug/LOG_*_DX.txt"
# The map view's reports after the first N of them: map_reports N
map_reports() { cat \$log 2>/dev/null | tr -d '\r\000' | grep "^Map view " | tail -n +\$((\$1 + 1)); }
play_to_first_tick "$work/menu.xwd" "$here" "\$log"
# The pause ends the running period's report at once; the paused period's report follows within
# the report's ten seconds.
before=\$(map_reports 0 | wc -l)
xdotool key space
paused=""
for try in \$(seq 1 300); do
    paused=\$(map_reports \$before | grep ", paused: " | head -1)
    [ -n "\$paused" ] && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
stop_game || { echo "the game did not end normally"; exit 1; }
map_reports \$before | grep ", running: " | head -1
[ -n "\$paused" ] || { echo "no report of the paused game screen"; exit 1; }
echo "\$paused"
read -r frames rects < <(echo "\$paused" | sed -n 's/.*, paused: \([0-9]*\) frames drew \([0-9]*\) rectangles again.*/\1 \2/p')
[ -n "\$frames" ] || { echo "the report's figures cannot be read"; exit 1; }
[ "\$frames" -ge 10 ] || { echo "only \$frames frames in the paused period"; exit 1; }
[ "\$rects" -le \$(( $per_frame * frames )) ] ||
    { echo "the still screen drew \$rects rectangles again in \$frames frames, more than $per_frame a frame"; exit 1; }
echo "the still screen drew \$rects rectangles again in \$frames frames (at most $per_frame a frame)"
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x800x24" "$work/run.sh"
