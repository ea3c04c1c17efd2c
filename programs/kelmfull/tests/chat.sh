#!/usr/bin/env bash
# The lobby chat from the game's menu, in an X server of its own, against a loopback IRC server
# the test starts (irc_server.py) and a second chat user (irc_bot.py): Multiplayer, Lobby chat;
# the game registers and joins the channel, sees the other user join and talk, says a line, an
# action and changes its nickname from the chat's edit line, gets a flood of over-long lines and a
# hostile nickname without harm, is kicked and killed by the server and comes back by itself, and
# Back quits the chat. The chat's port is the fixed IRC port, so the test runs in a network
# namespace of its own where the system allows one (else it needs the port free, or is skipped).
# Every step waits for a log line in bounded loops, never for a fixed time.
#   chat.sh KELMFULL GAME
if [ -z "${KELM_CHAT_NETNS:-}" ] && unshare -rn true 2>/dev/null; then
    exec env KELM_CHAT_NETNS=1 unshare -rn bash "$0" "$@"
fi
if [ -n "${KELM_CHAT_NETNS:-}" ]; then ip link set lo up || { echo "cannot bring up the loopback device"; exit 1; }; fi
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
port=6667
python3 -c "import socket; socket.socket().bind(('127.0.0.1', $port))" 2>/dev/null ||
    { echo "the IRC port $port is in use"; exit 77; }
printf '[Main]\nIRCHostName=127.0.0.1\nIRCChannelName=#kelmfront\n' >"$work/kelm.ini"

python3 "$here/irc_server.py" $port "$work/server.log" >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q listening "$work/server.out" && break; sleep 0.1; done

# The layout of multi.lua and menu.lua for a 640 x 480 window centred on an 800 x 600 screen.
ox=80; oy=60; cx=$((ox + 320))
cat > "$work/drive.sh" <<INNER
#!/usr/bin/env bash
set -u
work="$work"
log() { cat "\$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r'; }
# wait_for TEST TRIES: polls every half second while the game runs.
wait_for() {
    local i
    for i in \$(seq 1 "\$2"); do
        eval "\$1" && return 0
        kill -0 "\$pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}
fail() {
    echo "\$*"; log | grep IRC | tail -20; tail -20 "\$work/server.log"
    kill -TERM "\$pid" 2>/dev/null; wait "\$pid"; exit 1
}
# The pointer settles on the element before the press, so the GUI sees it enter first.
click() { xdotool mousemove \$1 \$2; sleep 0.3; xdotool click 1; }
say() {
    click $((ox + 190)) $((oy + 426))
    xdotool type --delay 40 "\$1"
    click $((ox + 415)) $((oy + 426))
}
bot() { echo "\$1" >> "\$work/bot.cmd"; }
botlog() { tr -d '\r' < "\$work/bot.log" 2>/dev/null; }
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 2>"\$work/stderr.txt" &
pid=\$!
menu_shown() {
    xwd -root -silent > "\$work/menu.xwd" 2>/dev/null &&
        [ "\$(python3 "$here/xwd_pixel.py" "\$work/menu.xwd" $((cx + 130 + 12)) $((oy + 200 + 6)))" = "60 70 110" ]
}
wait_for menu_shown 120 || fail "no menu"
click $((cx + 130 + 75)) $((oy + 200 + 22))
sleep 1
click $((cx + 210)) $((oy + 110))
wait_for 'grep -q "^_QVP_[^ ]* JOIN #kelmfront" "\$work/server.log"' 120 || fail "the chat did not join"
grep -q "^_QVP_[^ ]* USER " "\$work/server.log" || fail "no user line"
wait_for 'log | grep -q "IRC #kelmfront: .*The test channel"' 60 || fail "no topic"

python3 "$here/irc_bot.py" $port _QVP_Bert "#kelmfront" "\$work/bot.log" "\$work/bot.cmd" &
bot_pid=\$!
wait_for 'log | grep -q "IRC #kelmfront: ([0-9:]*) Bert Joined"' 60 || fail "no join of the other user"
bot "PRIVMSG #kelmfront :hello from bert"
wait_for 'log | grep -q "Bert:#CA69278 hello from bert"' 60 || fail "the other user's line did not arrive"
say "hi all"
wait_for 'botlog | grep -q "PRIVMSG #kelmfront :hi all"' 60 || fail "the line said did not reach the channel"
say "/me waves"
wait_for 'botlog | grep -q "PRIVMSG #kelmfront :.ACTION waves"' 60 || fail "no action"
say "/nick Carl"
wait_for 'botlog | grep -q "NICK :_QVP_Carl"' 60 || fail "no nickname change"

# A hostile server: over-long lines, a flood and a nickname that would end a quoted Lua text.
long=\$(printf 'x%.0s' \$(seq 1 9000))
for i in \$(seq 1 30); do bot "PRIVMSG #kelmfront :\$long"; done
bot "NICK :_QVP_B'r]]e\\\\t"
bot "PRIVMSG #kelmfront :still here"
wait_for 'log | grep -q "still here"' 120 || fail "the chat stalled after the flood"

bot "KICK #kelmfront _QVP_Carl :bye"
wait_for 'log | grep -q "Unknown Command: .*\"KICK\""' 60 || fail "the kick was not shown"
bot "KILL _QVP_Carl"
wait_for 'log | grep -q "IRC [^:]*: Disconnected"' 60 || fail "no disconnection"
wait_for '[ "\$(grep -c "^_QVP_Carl JOIN #kelmfront" "\$work/server.log")" -ge 1 ]' 120 ||
    fail "the chat did not come back"
click $((ox + 545)) $((oy + 426))
wait_for 'grep -q "^_QVP_Carl QUIT" "\$work/server.log"' 60 || fail "Back did not quit the chat"
kill -0 \$pid || fail "the game ended"
kill \$bot_pid
kill -TERM \$pid
wait \$pid
exit 0
INNER
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/drive.sh"
rc=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $rc
