# What the lobby chat's run tests share; each sources it with its own arguments (the program and
# the game folder, as common.sh takes them). The chat's port is the fixed IRC port, so the test
# re-runs itself in a network namespace of its own where the system allows one (else it needs the
# port free, or is skipped). It sets $port, the window's layout ($ox, $oy, $cx) and writes the
# game's kelm.ini for the loopback server and the channel #kelmfront.
if [ -z "${KELM_CHAT_NETNS:-}" ] && unshare -rn true 2>/dev/null; then
    exec env KELM_CHAT_NETNS=1 unshare -rn bash "$0" "$@"
fi
if [ -n "${KELM_CHAT_NETNS:-}" ]; then ip link set lo up || { echo "cannot bring up the loopback device"; exit 1; }; fi
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
port=6667
python3 -c "import socket; socket.socket().bind(('127.0.0.1', $port))" 2>/dev/null ||
    { echo "the IRC port $port is in use"; exit 77; }
printf '[Main]\nIRCHostName=127.0.0.1\nIRCChannelName=#kelmfront\n' >"$work/kelm.ini"
# The layout of multi.lua and menu.lua for a 640 x 480 window centred on an 800 x 600 screen.
ox=80; oy=60; cx=$((ox + 320))

# Prints the start of a run script: the game started in its window (process id in $pid), the
# driven runs' helpers (driven.sh) and the chat's own, then Multiplayer, Lobby chat clicked once
# the menu shows. The chat's helpers: log (the game's log), fail TEXT (gives up with the tails of
# the logs), click X Y, say TEXT (typed into the chat's edit line and sent), bot LINE (sent by the
# second user, irc_bot.py, whose commands are $work/bot.cmd) and botlog (what it received).
chat_drive_prelude() {
    cat <<PRELUDE
#!/usr/bin/env bash
set -u
work="$work"
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 2>"\$work/stderr.txt" &
pid=\$!
. "$here/driven.sh"
log() { dx; }
on_give_up() { log | grep IRC | tail -20; tail -20 "\$work/server.log"; botlog | tail -20; }
fail() { give_up "\$*"; }
# The pointer settles on the element before the press, so the GUI sees it enter first.
click() { xdotool mousemove \$1 \$2; sleep 0.3; xdotool click 1; }
say() {
    click $((ox + 190)) $((oy + 426))
    xdotool type --delay 40 "\$1"
    click $((ox + 415)) $((oy + 426))
}
bot() { echo "\$1" >> "\$work/bot.cmd"; }
botlog() { tr -d '\r' < "\$work/bot.log" 2>/dev/null; }
wait_for '[ "\$(pixel $((cx + 130 + 12)) $((oy + 200 + 6)))" = "60 70 110" ]' 120 ||
    fail "no menu (\$(screen_seen $((cx + 130 + 12)) $((oy + 200 + 6))))"
click $((cx + 130 + 75)) $((oy + 200 + 22))
sleep 1
click $((cx + 210)) $((oy + 110))
PRELUDE
}

# Prints the end of a run script: Back clicked, TEST (a command) must then see the chat quit; the
# game must still run, and ends with the second user (process id in $bot_pid).
#   chat_drive_back TEST
chat_drive_back() {
    cat <<BACK
click $((ox + 545)) $((oy + 426))
wait_for '$1' 60 || fail "Back did not quit the chat"
kill -0 \$pid || fail "the game ended"
kill \$bot_pid
kill -TERM \$pid
wait \$pid
exit 0
BACK
}

# Runs the run script $work/drive.sh in an X server of its own; its exit code is the test's.
chat_run_drive() {
    chmod +x "$work/drive.sh"
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/drive.sh"
}
