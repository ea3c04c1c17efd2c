#!/usr/bin/env bash
# A human answers the player's order: in a mod's mission on the demo's map where nobody fights
# (order_answer.src) and the people have a speaking voice, Tab selects one of side 1's humans that takes commands and a right click on
# a free meadow hex orders it there, again until it answers; the human then speaks an order
# answer, which a logging game notes in its DX log ("Speech: NAME: WAVE"), and no order was
# answered before the orders. Each wait is a bounded loop for a log line.
#   order_answer_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
# The demo's people speak with the voice of hero 1, one of the two the demo's exclamations have
# recordings for; a human of another voice says nothing.
make_mod_mission "$3" answer "$here/order_answer.src" 's/^        SPEAKER "@"$/&\n        VOICE 1/' || exit 1
mod=answer
cat > "$work/watch.sh" <<'WATCH'
dx() { cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000'; }
engine() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000'; }
wait_log() {
    for try in $(seq 1 "$2"); do
        eval "$1" && return 0
        kill -0 $pid 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}
# The answers come from the game's tenth tick on.
wait_log '[ $(engine | grep -c "Tick digest ") -ge 20 ]' 2400 || exit 0
# A human busy with a task takes no commands (the panel's page of no category, 0); Tab goes on
# to the next human until one shows its own page.
for attempt in $(seq 1 12); do
    before=$(dx | grep -Ec "Command panel: page [1-9][0-9]* for unit")
    xdotool key Tab
    wait_log '[ $(dx | grep -Ec "Command panel: page [1-9][0-9]* for unit") -gt $before ]' 120 &&
        { touch "$work/selected"; break; }
done
[ -e "$work/selected" ] || exit 0
# The demo's exclamations answer an order to move with the recording of "go" (EX_GO-...); the
# selection has answers of its own.
answers() { dx | grep -c "Speech: .*EX_GO-"; }
answers > "$work/spoken_before"
# The selected human answers an order to move by chance, four times in five; the orders go to
# the meadow hexes (16, 9) and (15, 11) by turns, free in the view that starts at the map's
# origin, until one is answered.
for attempt in $(seq 1 10); do
    before=$(engine | grep -c "Order from the interface: ")
    if [ $((attempt % 2)) -eq 1 ]; then x=16 y=9; else x=15 y=11; fi
    xdotool mousemove $((ox + 28 * x - 14 * y)) $((oy + 18 * y - 4))
    sleep 0.3
    xdotool click 3
    xdotool mousemove $((ox + 320)) $((oy + 300))
    wait_log '[ $(engine | grep -c "Order from the interface: ") -gt $before ]' 240 || exit 0
    touch "$work/ordered"
    wait_log '[ $(answers) -gt 0 ]' 12 && { touch "$work/answered"; break; }
done
WATCH
play_and_watch "$work/watch.sh" || { echo "order answer: the run failed"; exit 1; }
grep -qs '"alone",1' "$work"/debug/LOG_*.txt || { echo "side 2 stayed on the map"; exit 1; }
[ -e "$work/selected" ] || { echo "no human was ready for commands"; exit 1; }
[ "$(cat "$work/spoken_before")" -eq 0 ] || { echo "an order was answered before the orders"; exit 1; }
[ -e "$work/ordered" ] || { echo "the right click gave no order"; exit 1; }
[ -e "$work/answered" ] || {
    echo "the ordered human gave no answer to $(grep -hc "Order from the interface: " "$work"/debug/LOG_*_Engine.txt) orders"
    grep -h "Speech: " "$work"/debug/LOG_*_DX.txt | head -5
    exit 1; }
grep -h "Order from the interface: \|Speech: " "$work"/debug/LOG_*.txt | tr -d '\r' | head -6
echo "order answer: ok"
