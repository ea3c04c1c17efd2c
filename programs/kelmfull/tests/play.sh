# What the window tests share that play the demo from the main menu, in an X server of their own
# (Xvfb, Mesa's software OpenGL): the game in a 640 x 480 window centred on an 800 x 600 screen
# (its corner at $ox, $oy), Play clicked once the menu shows, the mouse then resting in the view
# away from its scrolling edges, and a bounded wait for the game screen's first tick. A test
# sources it after common.sh and calls play_and_watch with the script that watches the game; that
# script runs in the X server with $work, $here, $ox, $oy and the game's $pid, and the game is
# stopped after it. A test that sets $mod plays that mod's demo mission.
ox=80; oy=60
give_up() { echo "$1"; kill -TERM "$pid"; wait "$pid"; exit 1; }
start_and_play() {
    "$program" SKIP LOG WINDOW CUSTOMRES 640 480 ${mod:+MOD "$mod"} &
    pid=$!
    # The menu's Play button (menu.lua), its face in the button's colour once drawn.
    local menu=""
    for try in $(seq 1 240); do
        sleep 0.5
        kill -0 "$pid" 2>/dev/null || break
        xwd -root -silent > "$work/menu.xwd" || continue
        [ "$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((ox + 320 - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && { menu=yes; break; }
    done
    # What the screen showed tells where the game's window or its menu went astray.
    [ -n "$menu" ] || give_up "the menu did not show ($("$here/menu_missing.sh" "$work/menu.xwd" \
        $((ox + 320 - 110 + 12)) $((oy + 200 + 6))))"
    xdotool mousemove $((ox + 320)) $((oy + 200 + 22)) click 1
    xdotool mousemove $((ox + 320)) $((oy + 300))
    for try in $(seq 1 1200); do
        grep -qs "Game screen: first game tick" "$work"/debug/LOG_*_DX.txt && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    give_up "the game screen did not tick"
}
play_and_watch() {
    command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
    unset SDL_VIDEODRIVER
    cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
program="$program" work="$work" here="$here" mod="${mod:-}"
. "$here/play.sh"
start_and_play
. "$1"
kill -TERM \$pid
wait \$pid
exit 0
INNER
    chmod +x "$work/run.sh"
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh"
}
# Plays (play_and_watch) until the game's DX log holds a line with TEXT, the game ends or five
# minutes pass; then sets $dxlog to the log's text.
#   play_until_logged TEXT
play_until_logged() {
    local text
    text=$(printf '%q' "$1")
    cat > "$work/watch.sh" <<WATCH
for try in \$(seq 1 1200); do
    cat "\$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000' | grep -qF -- $text && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.25
done
WATCH
    play_and_watch "$work/watch.sh" || return 1
    dxlog=$(cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000')
}
# The number of the first line of $dxlog that notes the script's display string 1 as TEXT, or
# nothing.
display_stage() { grep -n -F "Display string 1: $1" <<<"$dxlog" | head -1 | cut -d: -f1; }
# Writes the watch script of a unit whose picture changes: it waits for the unit's hex to show
# as unit_pixels.py's mode BEFORE (its lines in $work/before.txt, the tick then in
# $work/before_tick), then until the game has ticked LIMIT times for mode AFTER ($work/after.txt,
# $work/after_seen once shown). Modes may carry their arguments: "lit 20 20".
#   write_change_watch BEFORE AFTER LIMIT
write_change_watch() {
    cat > "$work/watch.sh" <<WATCH
ticks() { cat "\$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
for try in \$(seq 1 240); do
    sleep 0.5
    xwd -root -silent > "\$work/before.xwd" 2>/dev/null || continue
    if python3 "\$here/unit_pixels.py" "\$work/before.xwd" \$ox \$oy $1 >"\$work/before.txt"; then
        ticks > "\$work/before_tick"
        break
    fi
done
[ -e "\$work/before_tick" ] || exit 0
# The script's log is written out when the game ends, so the pictures are judged until the
# change shows or the game has ticked enough.
for try in \$(seq 1 2400); do
    sleep 0.5
    [ "\$(ticks)" -ge $3 ] && break
    kill -0 \$pid 2>/dev/null || break
    xwd -root -silent > "\$work/shot.xwd" 2>/dev/null || continue
    if python3 "\$here/unit_pixels.py" "\$work/shot.xwd" \$ox \$oy $2 >"\$work/after.txt"; then
        touch "\$work/after_seen"
        break
    fi
done
WATCH
}
