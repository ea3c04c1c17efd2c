# What the driven game runs (the scripts run.sh under xvfb-run) share: each sources it right
# after starting the game as $pid, with $work the game folder of the test. The game's logs as
# text, waiting for a log line and giving up with a reason and the game stopped.
engine() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000'; }
dx() { cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000'; }
tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The colour "r g b" of the screen's pixel (x, y).
pixel() { xwd -root -silent > "$work/p.xwd" 2>/dev/null && python3 "$tests/xwd_pixel.py" "$work/p.xwd" "$1" "$2"; }
# Whether the main menu shows in the game's window whose middle lies at screen x $1 and whose top
# at y $2: the face of its Play button, where menu.lua puts it.
menu_shown() { [ "$(pixel $(($1 - 110 + 12)) $(($2 + 200 + 6)))" = "60 70 110" ]; }
# Whether the script form $1 opened at least $2 times; whether it closed with $2 at least $3 times.
opened() { [ "$(dx | grep -c "opens: $1")" -ge "$2" ]; }
closed() { [ "$(dx | grep -c "($1) closed with $2")" -ge "$3" ]; }
# Waits (at most $2 half-seconds) until the command $1 succeeds; fails when the game is gone.
wait_for() {
    for try in $(seq 1 "$2"); do
        eval "$1" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}
# A test may define on_give_up to print what explains the failure.
give_up() {
    echo "$1"
    declare -F on_give_up >/dev/null && on_give_up
    kill -TERM "$pid"
    wait "$pid"
    exit 1
}
# Clicks the main menu's Play once the menu shows in the game's window whose middle lies at
# screen x $1 and whose top at y $2 (menu.lua's layout), then waits for the game screen's first
# tick.
play_from_menu() {
    wait_for "menu_shown $1 $2" 240 || give_up "the menu did not show"
    xdotool mousemove "$1" $(($2 + 222)) click 1
    wait_for 'grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt' 240 ||
        give_up "the game screen did not tick"
}
# Ends the game and the run script with success.
end_run() {
    kill -TERM "$pid"
    wait "$pid"
    exit 0
}
# Clicks at screen point ($1, $2), the mouse resting there first as a hand's does, and waits for
# the next order the interface writes; gives up saying that $3 gave none.
click_for_order() {
    local before
    before=$(engine | grep -c "Order from the interface: ")
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool click 1
    wait_for "[ \$(engine | grep -c 'Order from the interface: ') -gt $before ]" 240 ||
        give_up "$3 gave no order"
}
