#!/usr/bin/env bash
# The player's commands in the running game, in an X server of its own, with the mouse and keys that
# xdotool gives the window: Play starts the demo, a box dragged with the left button over the map
# view selects the player's units in it, Ctrl+1 makes them group 1, and a right click on a free hex
# orders them there. The engine log of the logging run holds the units the rectangle selected, the
# orders the interface wrote, the game's seed and its digest of every tick; the orders must be one
# move of the selected units (those still able to take it) to one hex, the headless runner, given
# the same seed and the orders, must read them (its digests leave the run without orders exactly
# after the orders' tick), and the game's own digests, logged while the units walk, must be the
# runner's with the same order file, and the picture shows more of the units round the ordered hex
# than stood there before. Every step waits for the line in the game's logs that says it arrived,
# never for a fixed time, so a loaded machine only makes the test slower.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
headless=$3
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen: the box from near the view's top left corner
# to near its bottom right one (clear of the 3-pixel scrolling edges); the free hex in the view's
# middle.
ox=80; oy=60
from_x=$((ox + 12)); from_y=$((oy + 12))
to_x=$((ox + 627)); to_y=$((oy + 467))
centre="$((ox + 320)) $((oy + 240))"
# The ticks after the order over which the game's digests must be the runner's, and the tick
# they reach at least: past the first vehicle a factory builds (tick 680), whose driver's hex
# the drawn game and the runner must settle alike.
walk=60
through=720
# The ticks after the order by which the units stand round the hex (they take about 90).
late=400

{ driven_head; cat <<INNER
play_from_menu $((ox + 320)) $oy
# Held for 3 s, the Up key scrolls the view (in frame time, so as far on a slow machine) to the
# map's top edge, where the hex in its middle is free. The box and the order wait for the game's
# 60th tick, however slowly the machine ticks.
xdotool keydown Up
sleep 3
xdotool keyup Up
wait_for '[ \$(engine | grep -c "Tick digest ") -ge 60 ]' 2400 || give_up "the game did not tick 60 times"
# The box, in steps as a hand drags it. The units take their places on the picture with the
# first frames, so a drag that selected nothing is made again.
selected=""
for attempt in \$(seq 1 20); do
    before=\$(engine | grep -c "Selected by a rectangle: ")
    xdotool mousemove $from_x $from_y
    xdotool mousedown 1
    xdotool mousemove $((from_x + 40)) $((from_y + 30))
    xdotool mousemove $((to_x - 40)) $((to_y - 30))
    xdotool mousemove $to_x $to_y
    xdotool mouseup 1
    wait_for '[ \$(engine | grep -c "Selected by a rectangle: ") -gt \$before ]' 240 ||
        give_up "the drag selected nothing (no rectangle arrived)"
    selected=\$(engine | grep "Selected by a rectangle: " | tail -1 | sed 's/.*rectangle: //')
    [ "\${selected%%:*}" != "0000" ] && break
    sleep 1
done
[ "\${selected%%:*}" != "0000" ] || give_up "every drag selected no unit"
xdotool key ctrl+1
# The hex before the order, with the mouse (whose cursor the game draws) away from it.
xwd -root -silent > "$work/before.xwd"
xdotool mousemove $centre
xdotool click 3
xdotool mousemove $to_x $to_y
wait_for 'engine | grep -q "Order from the interface: "' 240 || give_up "no order came"
# The game plays on while the units walk; its digests are compared with the runner's below.
at=\$(engine | grep "Order from the interface: " | head -1 | sed 's/.*interface: //' | cut -d' ' -f1)
wait_for "engine | grep -q 'Tick digest \$((at + $walk)) '" 600 || give_up "the game stopped ticking"
# The units walk on until they reach the hex; the picture is looked at until it shows more of
# them there or the game has played far longer than their walk takes. The bound is in the game's ticks: a
# loaded machine ticks slowly, and the walk takes the same ticks however long they last.
gathered() {
    xwd -root -silent > "$work/after.xwd" 2>/dev/null &&
        python3 "$here/unit_pixels.py" "$work/before.xwd" $ox $oy gathered "$work/after.xwd" 320 240 >/dev/null
}
gathered_or_late() { gathered || engine | grep -q "Tick digest \$((at + $late)) "; }
wait_for gathered_or_late 2400 || true
wait_for "engine | grep -q 'Tick digest $through '" 2400 || give_up "the game stopped ticking"
end_run
INNER
} > "$work/run.sh"
run_driven || exit 1

log=$(ls "$work"/debug/LOG_*_Engine.txt 2>/dev/null | head -1)
[ -n "$log" ] || { echo "no engine log"; exit 1; }
seed=$(grep -ah "Single game seed" "$log" | tail -1 | awk '{print $NF}' | tr -d '\r')
selected=$(grep -ah "Selected by a rectangle: " "$log" | tail -1 | sed 's/.*rectangle: //' | tr -d '\r')
grep -ah "Order from the interface: " "$log" | sed 's/.*Order from the interface: //' | tr -d '\r' \
    > "$work/orders.txt"
echo "selected by the box: $selected"
cat "$work/orders.txt"
[ -n "$seed" ] || { echo "no seed in the engine log"; exit 1; }
python3 "$here/unit_pixels.py" "$work/before.xwd" $ox $oy gathered "$work/after.xwd" 320 240 ||
    { echo "the picture does not show the units where they were ordered"; exit 1; }
[ "$(wc -l < "$work/orders.txt")" -eq 1 ] || { echo "expected exactly one order"; exit 1; }
at=$(cut -d' ' -f1 "$work/orders.txt")
message=$(sed 's/^[0-9]* //' "$work/orders.txt")
# A move to one hex, as the order reader reads it, of units the box selected: all of them, but
# for any that could no longer take an order when it was given (on a slow machine the opening
# fight goes on between the drag and the click).
printf '%s\n' "$message" | grep -Eq "^[0-9]{6}>M[0-9]{4}:[0-9]{4}(,[0-9]{4})* to:[0-9]{4},[0-9]{4} $" ||
    { echo "not a move of units to one hex: '$message'"; exit 1; }
ordered=$(printf '%s\n' "$message" | sed 's/^[0-9]*>M[0-9]*://; s/ to:.*//')
for unit in ${ordered//,/ }; do
    [[ ",${selected#*:}," == *",$unit,"* ]] ||
        { echo "unit $unit was ordered but not selected by the box ($selected): '$message'"; exit 1; }
done
[ "${message:0:6}" = "$(printf '%06d' "$at")" ] || { echo "the order's tick is not its own"; exit 1; }

ticks=$((at + walk > through ? at + walk : through))
KELM_HOME=$game "$headless" demo --seed "$seed" --ticks $ticks > "$work/plain.txt" || exit 1
KELM_HOME=$game "$headless" demo --seed "$seed" --ticks $ticks --orders "$work/orders.txt" \
    > "$work/ordered.txt" || exit 1
first=$(diff <(cut -d' ' -f1,4 "$work/plain.txt") <(cut -d' ' -f1,4 "$work/ordered.txt") |
        grep '^<' | head -1 | awk '{print $2}')
[ -n "$first" ] || { echo "the order changed nothing"; exit 1; }
[ "$first" -eq $((at + 1)) ] || { echo "the order took effect at tick $first, not $((at + 1))"; exit 1; }
# The game's own digests, tick by tick, are the runner's with the order file: the walk the mouse
# ordered is the walk the order file gives.
grep -ah "Tick digest " "$log" | sed 's/.*Tick digest //' | tr -d '\r' | head -n $ticks \
    > "$work/game.txt"
[ "$(wc -l < "$work/game.txt")" -eq $ticks ] || { echo "the game logged fewer than $ticks digests"; exit 1; }
if ! cmp -s "$work/game.txt" "$work/ordered.txt"; then
    echo "the game's digests differ from the runner's, first at:"
    diff "$work/game.txt" "$work/ordered.txt" | head -3
    exit 1
fi
echo "commands: ok (box of $selected, order at tick $at, state changed from tick $first," \
     "the game's $ticks digests are the runner's)"
