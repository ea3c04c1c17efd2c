#!/usr/bin/env bash
# A vehicle of the player's choice from the demo's factory, in an X server of its own, with the
# mouse that xdotool gives the window: after Play a click on side 1's factory (hex (26, 11), at map
# pixel (28 x - 14 y, 18 y), from where the view starts) selects it. While it builds the mission's
# own vehicle its construct button is hidden; once it is idle the panel shows the button and its
# part lists (ingame.lua: beside the 3 x 3 buttons, four lists of 108 x 60 pixels 112 apart, rows
# of 22 pixels). A click on the chassis list's second row chooses it, which the list shows in its
# chosen colour, and a click on the construct button gives the factory's construct order with
# the parts the lists chose. The game's digests after the order are the headless runner's with
# that order, and the runner, played on, has the factory finish a second vehicle with exactly
# those parts (the mission's script logs each vehicle's parts). Every step waits for its line in
# the game's logs, never for a fixed time.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
headless=$3
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen.
ox=80; oy=60
# The command panel's top left corner and its first slot, the factory's construct button; the
# chassis list's second row.
px=$((ox + 10)); py=$((oy + 480 - 194 - 116))
construct="$((px + 2 + 18)) $((py + 2 + 18))"
lx=$((px + 116 + 10)); ly=$((py + 116 - 60))
second_row="$((lx + 30)) $((ly + 22 + 11))"
# The ticks the game plays on after the order, compared with the runner's.
walk=60
# The ticks within which the runner's factory must have finished the player's vehicle.
build=1800

{ driven_head; cat <<INNER
on_give_up() { dx | grep "Command panel" | tail -5; }
play_from_menu $((ox + 320)) $oy
select_demo_factory $ox $oy
# The factory's page shows the construct button (command 47) once the mission's own vehicle is
# done.
wait_for 'dx | grep -Eq "Command panel: page [0-9]+ for unit 2:.* 47( |\$)"' 4800 ||
    give_up "the factory never offered its construct button"
xdotool mousemove $second_row
sleep 0.3
xdotool click 1
wait_for 'dx | grep -q "Command panel: list 1 chose row 2"' 240 ||
    give_up "the click reached no part list"
# The chosen row's text shows in the list's chosen colour (ingame.lua: 255, 230, 120), the first
# row's no longer.
xdotool mousemove $((ox + 120)) $((oy + 260))
lit=""
for try in \$(seq 1 40); do
    xwd -root -silent > "$work/lists.xwd"
    read -r first second < <(python3 -c "
import sys
sys.path.insert(0, '$here')
import xwd_region
def chosen(top):
    rows = xwd_region.read('$work/lists.xwd', $((lx + 2)), top, 104, 22)
    return sum(p == (255, 230, 120) for r in rows for p in r)
print(chosen($ly), chosen($((ly + 22))))
")
    [ "\$first" -eq 0 ] && [ "\$second" -ge 40 ] && { lit=yes; break; }
    sleep 0.5
done
[ -n "\$lit" ] || give_up "the list does not show the chosen row (\$first, \$second)"
click_for_order $construct "the construct button"
at=\$(engine | grep "Order from the interface: " | tail -1 | sed 's/.*interface: //' | cut -d' ' -f1)
wait_for "engine | grep -q 'Tick digest \$((at + $walk)) '" 2400 || give_up "the game stopped ticking"
end_run
INNER
} > "$work/run.sh"
run_driven || exit 1

driven_logs || exit 1
seed=$(grep -ah "Single game seed" "$log" | tail -1 | awk '{print $NF}' | tr -d '\r')
[ -n "$seed" ] || { echo "no seed in the engine log"; exit 1; }
grep -ah "Order from the interface: " "$log" | sed 's/.*Order from the interface: //' | tr -d '\r' \
    > "$work/orders.txt"
cat "$work/orders.txt"
[ "$(wc -l < "$work/orders.txt")" -eq 1 ] || { echo "expected exactly one order"; exit 1; }
read -r chassis engine control weapon < <(grep -ah "Command panel: list 1 chose row 2" "$dxlog" |
    tail -1 | sed 's/.*the parts //' | tr -d '\r')
echo "the lists chose chassis $chassis, engine $engine, control $control, weapon $weapon"
at=$(cut -d' ' -f1 "$work/orders.txt")
message=$(sed 's/^[0-9]* //' "$work/orders.txt")
# The construct order of the selection, the factory first (the people working in it were
# selected with it), with the parts the lists chose.
parts=$(printf 'comb:%04d %04d %04d %04d ' "$chassis" "$engine" "$control" "$weapon")
printf '%s\n' "$message" | grep -Eq "^$(printf '%06d' "$at")>j[0-9]{4}:0002(,[0-9]{4})* $parts\$" ||
    { echo "not the factory's construct order with '$parts': '$message'"; exit 1; }

ticks=$((at + build))
KELM_HOME=$game "$headless" demo --seed "$seed" --ticks $ticks --orders "$work/orders.txt" \
    > "$work/ordered.txt" 2> "$work/script.txt" || { cat "$work/script.txt"; exit 1; }
# The game's digests, tick by tick up to where it stopped, are the runner's with the order.
played=$((at + walk))
grep -ah "Tick digest " "$log" | sed 's/.*Tick digest //' | tr -d '\r' | head -n $played \
    > "$work/game.txt"
[ "$(wc -l < "$work/game.txt")" -eq $played ] || { echo "the game logged fewer than $played digests"; exit 1; }
if ! cmp -s "$work/game.txt" <(head -n $played "$work/ordered.txt"); then
    echo "the game's digests differ from the runner's, first at:"
    diff "$work/game.txt" <(head -n $played "$work/ordered.txt") | head -3
    exit 1
fi
# The mission's vehicle, then the player's, each with its parts.
grep -a "vehicle" "$work/script.txt"
mine=$(grep -a '"vehicle constructed",[0-9]*,2,' "$work/script.txt" | sed -n 2p |
       sed 's/.*constructed",\([0-9]*\),2,\([0-9]*\)\].*/\1 \2/')
[ -n "$mine" ] || { echo "the factory finished no second vehicle by tick $ticks"; exit 1; }
read -r vehicle done_at <<< "$mine"
[ "$done_at" -gt "$at" ] || { echo "the second vehicle came before the order"; exit 1; }
grep -aq "\"vehicle parts\",$vehicle,$chassis,$engine,$control,$weapon\]" "$work/script.txt" ||
    { echo "vehicle $vehicle was not built of the chosen parts"; exit 1; }
echo "factory: ok (order at tick $at, vehicle $vehicle of chassis $chassis done at tick $done_at)"
