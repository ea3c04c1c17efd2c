# What the window tests share that play the demo from the main menu, sourced by their inner
# run.sh under xvfb-run with $program, $work, $here and the window's corner $ox, $oy set: the
# game in a 640 x 480 window, Play clicked once the menu shows, the mouse then resting in the
# view away from its scrolling edges, and a bounded wait for the game screen's first tick. It
# sets $pid; give_up stops the game with a reason.
give_up() { echo "$1"; kill -TERM "$pid"; wait "$pid"; exit 1; }
start_and_play() {
    "$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
    pid=$!
    # The menu's Play button (menu.lua), its face in the button's colour once drawn.
    for try in $(seq 1 240); do
        sleep 0.5
        xwd -root -silent > "$work/menu.xwd" || continue
        [ "$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && break
    done
    xdotool mousemove $((ox + 320)) $((oy + 200 + 22)) click 1
    xdotool mousemove $((ox + 320)) $((oy + 300))
    for try in $(seq 1 1200); do
        grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    give_up "the game screen did not tick"
}
