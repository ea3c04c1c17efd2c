#!/usr/bin/env bash
# The demo's units on the game screen, in an X server of its own (Xvfb, Mesa's software OpenGL):
# "Play" is clicked in the main menu and, once the game has ticked and the view the mission centres
# has stood still, Space pauses it and a screenshot is taken. Side 1's buildings and vehicles show
# their pictures where their hexes project into the view (hex (x, y) at map pixel (28 x - 14 y, 18 y
# - its height), from where the picture shows the view starts), its people stand drawn, the meadow
# beside the base is empty. Space again lets the game run: the scout the mission sends off walks,
# and the fight by the base moves people, so later screenshots are taken until a unit's picture has
# moved, however slowly the game ticks. Every wait is a bounded loop that polls the game's log or
# the screen.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen; the menu's Play button (menu.lua).
ox=80; oy=60
play="$((ox + 320)) $((oy + 200 + 22))"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
work="$work"
. "$here/driven.sh"
menu=""
for try in \$(seq 1 240); do
    sleep 0.5
    xwd -root -silent > "$work/menu.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && { menu=yes; break; }
done
[ -n "\$menu" ] || { seen=\$("$here/menu_missing.sh" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6))); kill -TERM \$pid; wait \$pid; echo "the menu did not show (\$seen)"; exit 1; }
# The mouse rests in the view, away from its scrolling edges and the interface's elements.
xdotool mousemove $play click 1
xdotool mousemove $((ox + 320)) $((oy + 300))
ticked=""
for try in \$(seq 1 1200); do
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
[ -n "\$ticked" ] || give_up "the game screen did not tick"
# The game draws its own pointer once its screen shows; it rests left of the base, off the
# buildings the picture is judged by.
xdotool mousemove $((ox + 120)) $((oy + 260))
# The picture is judged once the view has stood still for a few ticks, however slowly the
# machine ticks. On a loaded machine a
# frame may lag the ticks, so a view that only seemed still is judged wrong while paused: the
# game then runs on and the wait starts again.
shown=""; seen=""
for attempt in \$(seq 1 8); do
    view=""; since=0
    for try in \$(seq 1 600); do
        xwd -root -silent > "$work/look.xwd" 2>/dev/null || continue
        now=\$(python3 "$here/unit_pixels.py" "$work/look.xwd" $ox $oy view 2>/dev/null) || now=""
        [ -n "\$now" ] && seen=yes
        # A view that has not shown the base after a minute of ticks does not show the map.
        [ -z "\$seen" ] && [ \$try -ge 300 ] && give_up "the base never showed in the view"
        ticks=\$(engine | grep -c "Tick digest ")
        if [ -z "\$now" ] || [ "\$now" != "\$view" ]; then
            view=\$now; since=\$ticks
        elif [ \$ticks -ge \$((since + 5)) ]; then
            break
        fi
        sleep 0.2
    done
    # Paused, the picture holds still; the first one that shows the map is judged.
    xdotool key space
    for try in \$(seq 1 20); do
        sleep 1
        xwd -root -silent > "$work/first.xwd" || continue
        python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy standing >/dev/null && { shown=yes; break; }
    done
    xdotool key space
    [ -n "\$shown" ] && break
done
# Running again, the scout walks: later pictures are taken until a unit's picture has moved, for
# at most 400 game ticks.
if [ -n "\$shown" ]; then
    start=\$(engine | grep -c "Tick digest ")
    for try in \$(seq 1 1200); do
        sleep 1
        xwd -root -silent > "$work/later.xwd" || continue
        python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy moved "$work/later.xwd" >/dev/null && break
        [ \$(engine | grep -c "Tick digest ") -ge \$((start + 400)) ] && break
    done
fi
kill -TERM \$pid
wait \$pid
exit 0
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" || { echo "unit view: the run failed"; exit 1; }

python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy standing || {
    echo "the units are not drawn where they stand"; exit 1; }
python3 "$here/unit_pixels.py" "$work/first.xwd" $ox $oy moved "$work/later.xwd" || {
    echo "no unit's picture moved"; exit 1; }
echo "unit view: ok"
