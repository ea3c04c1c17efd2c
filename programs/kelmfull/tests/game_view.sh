#!/usr/bin/env bash
# The game screen as a player meets it, in an X server of its own (Xvfb, Mesa's software OpenGL):
# "Play" is clicked in the main menu, the demo mission ticks, and the screenshot of the window
# shows its map: the painted ground, the obstacles and the camp fire in at least 64 colours, and
# black where the player's side has never seen anything (the map's far left, outside the first
# base's sight), and the number the mission gives side 1's first vehicle, 7, in digits over it.
# Then the Right arrow is pressed and released: while it is held the view scrolls
# right in whole steps (6 pixels: 15 ms of scrolling at 500 pixels a second, kept even, for every
# 10 ms of frame time), so the second screenshot shows the picture moved left by a multiple of 6.
# How many steps depends on how long the game saw the key held, which a loaded machine stretches;
# the window is wide enough for a second of it, and a press the game took in the same frame as
# its release (no step) is repeated.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 1024 x 768 window centred on a 1280 x 1024 screen.
ox=128; oy=128
region="$ox $oy 1024 768"

{
    play_prelude 1024 768 $ox $oy
    cat <<INNER
# The mouse in the middle of the view, a few frames, the first picture.
xdotool mousemove $((ox + 512)) $((oy + 384))
sleep 4
xwd -root -silent > "$work/first.xwd"
# One xdotool holds the key 30 ms; the game scrolls in the frames between the two events.
for press in 1 2 3 4 5; do
    xdotool keydown Right sleep 0.03 keyup Right
    sleep 3
    xwd -root -silent > "$work/second.xwd"
    set -- \$(python3 "$here/xwd_region.py" "$work/first.xwd" $region scroll "$work/second.xwd")
    [ "\$1" != 0 ] && break
done
kill -TERM \$pid
wait \$pid
INNER
} > "$work/run.sh"
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$work/run.sh" || { echo "game view: the run failed"; exit 1; }

colours=$(python3 "$here/xwd_region.py" "$work/first.xwd" $region colours)
echo "colours in the view: $colours"
[ "$colours" -ge 64 ] || { echo "the map view shows too few colours"; exit 1; }
# The mission numbers side 1's first vehicle 7: the number stands over its frame in digits.
read -r seen r g b < <(python3 "$here/xwd_region.py" "$work/first.xwd" $region digit7)
echo "digit 7 seen ${seen:-0} times (colour ${r:-} ${g:-} ${b:-})"
[ "${seen:-0}" -ge 1 ] || { echo "the vehicle's number is not shown"; exit 1; }
# The map's left edge at the start lies outside every sight of side 1.
black=$(python3 "$here/xwd_region.py" "$work/first.xwd" $region black 0 200 60 120)
echo "black share of the never-seen corner: $black %"
[ "$black" -ge 95 ] || { echo "never-seen ground is not black"; exit 1; }
# The best shift beats every other by its share: walking units and the fog they lift change some
# pixels, the repeating ground texture makes other shifts agree in part.
read -r shift best other < <(python3 "$here/xwd_region.py" "$work/first.xwd" $region scroll "$work/second.xwd")
echo "the picture moved left by $shift pixels ($best of 1000 sampled pixels agree; at any other shift $other)"
[ "$best" -ge 600 ] && [ $((best - other)) -ge 100 ] || { echo "the second picture is not the first one moved"; exit 1; }
[ "$shift" -gt 0 ] || { echo "the Right key did not scroll the view"; exit 1; }
[ $((shift % 6)) -eq 0 ] || { echo "the view did not scroll by whole steps of 6 pixels"; exit 1; }
echo "game view: ok"
