# What the drivers of the multiplayer tests share, sourced by each game's driver once $role,
# $home (its settings folder), $here (this folder) and the layout's $cx and $oy are set; $pid is
# the game's process once it runs. log and engine print the game's DX and engine logs;
# wait_for TEST TRIES polls every half second while the game runs; fail ends the game with a
# message and the log's end; click X Y; menu_shown is true once the main menu shows.
log() { cat "$home"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r'; }
engine() { cat "$home"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r'; }
wait_for() {
    local i
    for i in $(seq 1 "$2"); do
        eval "$1" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}
fail() { echo "$role: $*"; log | tail -15; kill -TERM "$pid" 2>/dev/null; wait "$pid"; exit 1; }
click() { xdotool mousemove $1 $2 click 1; }
menu_shown() {
    xwd -root -silent > "$home/menu.xwd" 2>/dev/null &&
        [ "$(python3 "$here/xwd_pixel.py" "$home/menu.xwd" $((cx + 130 + 12)) $((oy + 200 + 6)))" = "60 70 110" ]
}
# What the last look at the screen saw, for a failure's message.
screen_seen() {
    "$here/menu_missing.sh" "$home/menu.xwd" $((cx + 130 + 12)) $((oy + 200 + 6))
}
# How many players' faces the room's gallery took (each slot counted once).
room_faces() { log | sed -n 's/.*Multiplayer: room face of player \([0-9]*\).*/\1/p' | sort -u | wc -l; }
# Starts the game ($program, behind the wrapper command given, if any), waits for its menu and
# opens the multiplayer screen ($menu_multi); $pid is the process started.
start_at_multiplayer() {
    "$@" "$program" SKIP LOG WINDOW CUSTOMRES 640 480 2>"$home/stderr.txt" &
    pid=$!
    wait_for menu_shown 120 || fail "no menu ($(screen_seen))"
    click $menu_multi
    sleep 1
}
