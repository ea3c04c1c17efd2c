#!/usr/bin/env bash
# The player's commands in the running game, in an X server of its own, with the keys and the
# mouse that xdotool gives the window: Play starts the demo, Tab selects the first controllable
# human (the demo's unit 5), Ctrl+1 makes it group 1, and a right click on the map orders it to
# the hex under the pointer. The engine log of the logging run holds the order the interface
# wrote and the game's seed; the headless runner, given the same seed and the order, must read
# the order (its digests leave the run without orders exactly after the order's tick) and the
# order must be the move of unit 5 alone to a hex. A game that gives no order, an order of other
# units or another shape, or one the order reader refuses fails the test.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
headless=$3
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# The menu's Play for a 640 x 480 window centred on an 800 x 600 screen (menu.lua, MenuLayout);
# the map view's centre.
play="400 282"
centre="400 300"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
sleep 8
xdotool mousemove $play click 1
ticked=""
for try in \$(seq 1 40); do
    sleep 1
    grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && { ticked=yes; break; }
done
[ -n "\$ticked" ] || { kill -TERM \$pid; wait \$pid; echo "the game screen did not tick"; exit 1; }
sleep 2
xdotool mousemove $centre
xdotool key Tab
sleep 0.5
xdotool key ctrl+1
sleep 0.5
xdotool click 3
sleep 3
kill -TERM \$pid
wait \$pid
exit 0
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/run.sh" || exit 1

log=$(ls "$work"/debug/LOG_*_Engine.txt 2>/dev/null | head -1)
[ -n "$log" ] || { echo "no engine log"; exit 1; }
seed=$(grep -h "Single game seed" "$log" | tail -1 | awk '{print $NF}' | tr -d '\r')
grep -h "Order from the interface: " "$log" | sed 's/.*Order from the interface: //' | tr -d '\r' \
    > "$work/orders.txt"
cat "$work/orders.txt"
[ -n "$seed" ] || { echo "no seed in the engine log"; exit 1; }
[ "$(wc -l < "$work/orders.txt")" -eq 1 ] || { echo "expected exactly one order"; exit 1; }
at=$(cut -d' ' -f1 "$work/orders.txt")
message=$(sed 's/^[0-9]* //' "$work/orders.txt")
# The move of the active unit 5 alone, as the order reader reads it.
printf '%s\n' "$message" | grep -Eq "^[0-9]{6}>M0001:0005 to:[0-9]{4},[0-9]{4} $" ||
    { echo "not the move of unit 5: '$message'"; exit 1; }
[ "${message:0:6}" = "$(printf '%06d' "$at")" ] || { echo "the order's tick is not its own"; exit 1; }

ticks=$((at + 40))
KELM_HOME=$game "$headless" demo --seed "$seed" --ticks $ticks > "$work/plain.txt" || exit 1
KELM_HOME=$game "$headless" demo --seed "$seed" --ticks $ticks --orders "$work/orders.txt" \
    > "$work/ordered.txt" || exit 1
first=$(diff <(cut -d' ' -f1,4 "$work/plain.txt") <(cut -d' ' -f1,4 "$work/ordered.txt") |
        grep '^<' | head -1 | awk '{print $2}')
[ -n "$first" ] || { echo "the order changed nothing"; exit 1; }
[ "$first" -eq $((at + 1)) ] || { echo "the order took effect at tick $first, not $((at + 1))"; exit 1; }
echo "commands: ok (order at tick $at, state changed from tick $first)"
