#!/usr/bin/env bash
# A factory that cannot pay, in an X server of its own: after Play a click selects side 1's
# factory (as in factory.sh); once its construct button (command 47) shows, the second chassis is
# chosen in its list and a click on the button orders that vehicle, which the base pays. When the
# button shows again, the base has fewer cans left than that vehicle costs, and a second click's
# order is refused: the player gets the hint of a base that cannot pay (the language's text 455),
# which the first order did not give. Every step waits for its line in the game's logs.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# Text 455 of the English table the build packs.
root=$(cd "$here/../../.." && pwd)
name=$(sed -n 's/.*X(\(TID_[A-Za-z0-9_]*\), 455).*/\1/p' "$root/core/text/text_ids.h")
refused_text=$(sed -n "s/^$name=//p" "$root/data/texts/English.txt")
[ -n "$name" ] && [ -n "$refused_text" ] || { echo "no text 455 in the English table"; exit 1; }
# A 640 x 480 window centred on an 800 x 600 screen; the command panel's first slot is the
# factory's construct button.
ox=80; oy=60
px=$((ox + 10)); py=$((oy + 480 - 194 - 116))
construct="$((px + 2 + 18)) $((py + 2 + 18))"
# The chassis list's second row (ingame.lua: beside the buttons, lists of 108 x 60 pixels, rows of
# 22): the second chassis, dearer than what the base has left once it has paid for one.
lx=$((px + 116 + 10)); ly=$((py + 116 - 60))
second_row="$((lx + 30)) $((ly + 22 + 11))"

{ driven_head; cat <<INNER
on_give_up() { dx | grep -E "Command panel|Hint" | tail -5; }
play_from_menu $((ox + 320)) $oy
select_demo_factory $ox $oy
offered() { dx | grep -E "Command panel: page [0-9]+ for unit 2:" | tail -1 | grep -Eq " 47( |\\\$)"; }
wait_for offered 4800 || give_up "the factory never offered its construct button"
xdotool mousemove $second_row
sleep 0.3
xdotool click 1
wait_for 'dx | grep -q "Command panel: list 1 chose row 2"' 240 || give_up "the click reached no part list"
xdotool mousemove $((ox + 120)) $((oy + 260))
click_for_order $construct "the first click on the construct button"
# The paid order starts the vehicle: the button goes, and comes back once the vehicle is done.
wait_for '! offered' 2400 || give_up "the factory did not start the ordered vehicle"
hints=\$(dx | grep -c "Hint: ")
echo "\$hints" > "$work/hints_before.txt"
wait_for offered 4800 || give_up "the factory never finished the ordered vehicle"
click_for_order $construct "the second click on the construct button"
wait_for "[ \\\$(dx | grep -c 'Hint: ') -gt \$hints ]" 240 || give_up "the refused order gave no hint"
sleep 1
end_run
INNER
} > "$work/run.sh"
run_driven || exit 1

driven_logs || exit 1
orders=$(grep -ac "Order from the interface: " "$log")
[ "$orders" -eq 2 ] || { echo "expected two orders, got $orders"; exit 1; }
before=$(cat "$work/hints_before.txt")
all=$(grep -a "Hint: " "$dxlog" | tr -d '\r' | sed 's/.*Hint: //')
new=$(printf '%s\n' "$all" | tail -n +$((before + 1)))
old=$(printf '%s\n' "$all" | head -n "$before")
echo "hints before the second order: $old"
echo "hints after the second order: $new"
printf '%s\n' "$new" | grep -qxF "$refused_text" || { echo "no hint that the factory cannot pay"; exit 1; }
! printf '%s\n' "$old" | grep -qxF "$refused_text" || { echo "the paid order was refused too"; exit 1; }
echo "factory refuses: ok"
