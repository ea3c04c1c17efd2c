#!/usr/bin/env bash
# The lobby chat from the game's menu, in an X server of its own, against a loopback IRC server
# the test starts (irc_server.py) and a second chat user (irc_bot.py): Multiplayer, Lobby chat;
# the game registers and joins the channel, sees the other user join and talk, says a line, an
# action and changes its nickname from the chat's edit line, gets a flood of over-long lines and a
# hostile nickname without harm, is kicked and killed by the server and comes back by itself, and
# Back quits the chat. Every step waits for a log line in bounded loops, never for a fixed time.
#   chat.sh KELMFULL GAME
. "$(dirname "$0")/chat_common.sh"

python3 "$here/irc_server.py" $port "$work/server.log" >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q listening "$work/server.out" && break; sleep 0.1; done

{
    chat_drive_prelude
    cat <<INNER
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
INNER
    chat_drive_back "grep -q \"^_QVP_Carl QUIT\" \"$work/server.log\""
} > "$work/drive.sh"
chat_run_drive
rc=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $rc
