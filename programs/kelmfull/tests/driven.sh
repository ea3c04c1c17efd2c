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
# What the last look at the screen saw around screen x $1, y $2, for a failure's message.
screen_seen() {
    "$tests/menu_missing.sh" "$work/p.xwd" "$1" "$2"
}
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
    wait_for "menu_shown $1 $2" 240 ||
        give_up "the menu did not show ($(screen_seen $(($1 - 110 + 12)) $(($2 + 200 + 6))))"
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
# Selects side 1's factory of the demo in the game's 640 x 480 window whose top left corner is
# screen point ($1, $2): once the base shows, the view's start is read from its pictures
# (unit_pixels.py) and a click on the factory's hex (26, 11), at map pixel (28 x - 14 y, 18 y) from
# there, selects it, which the command panel's page for unit 2 shows. The mouse rests between the
# tries left of the base, off the buildings and clear of the scrolling edges.
select_demo_factory() {
    local ox=$1 oy=$2 view="" vx vy fx fy try
    xdotool mousemove $((ox + 120)) $((oy + 260))
    for try in $(seq 1 240); do
        xwd -root -silent > "$work/look.xwd" 2>/dev/null || continue
        view=$(python3 "$tests/unit_pixels.py" "$work/look.xwd" "$ox" "$oy" view 2>/dev/null) && break
        view=""
        sleep 0.5
    done
    [ -n "$view" ] || give_up "the base never showed"
    read -r vx vy < <(echo "$view" | sed 's/.*(\([0-9-]*\), \([0-9-]*\)).*/\1 \2/')
    fx=$((ox + 28 * 26 - 14 * 11 - vx)); fy=$((oy + 18 * 11 - 2 - vy))
    for try in $(seq 1 10); do
        xdotool mousemove $fx $fy
        sleep 0.3
        xdotool click 1
        xdotool mousemove $((ox + 120)) $((oy + 260))
        wait_for 'dx | grep -Eq "Command panel: page [0-9]+ for unit 2:"' 20 && return 0
    done
    give_up "a click on the factory did not select it"
}
