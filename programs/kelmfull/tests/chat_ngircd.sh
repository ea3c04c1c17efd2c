#!/usr/bin/env bash
# The lobby chat from the game's menu, in an X server of its own, against Debian's ngircd, which
# the test starts in the foreground on the loopback port from a configuration of its own (the
# channel #kelmfront with its topic, an operator block for the second user), and a second chat
# user (irc_bot.py): the game joins and sees the other user join; lines go both ways; the game
# changes its nickname from the chat's edit line and follows the other user's change; the other
# user, made channel operator, kicks the game and then, as server operator, disconnects it; the
# game reconnects by itself, rejoins and talks again, and Back quits the chat. Every step waits
# for a log line in bounded loops, never for a fixed time. Skipped when ngircd cannot run here.
#   chat_ngircd.sh KELMFULL GAME
. "$(dirname "$0")/chat_common.sh"
ngircd=$(command -v ngircd || echo /usr/sbin/ngircd)
[ -x "$ngircd" ] || { echo "ngircd is not installed"; exit 77; }

# ngircd refuses to keep root and changes to its ServerUID, which a namespace of one mapped user
# lacks: as root it runs as user 1000 of a nested user namespace (same network), else as itself.
as=()
uid=$(id -u) gid=$(id -g)
if [ "$uid" -eq 0 ]; then
    if unshare -U --map-user=1000 --map-group=1000 true 2>/dev/null; then
        as=(unshare -U --map-user=1000 --map-group=1000) uid=1000 gid=1000
    else
        uid=nobody gid=nogroup
    fi
fi
cat >"$work/ngircd.conf" <<CONF
[Global]
Name = irc.test
Info = Kelmfront test server
AdminInfo1 = Kelmfront tests
AdminEMail = tests@irc.test
Listen = 127.0.0.1
Ports = $port
MotdPhrase = "The test server"
ServerUID = $uid
ServerGID = $gid
[Limits]
MaxNickLength = 31
[Options]
DNS = no
Ident = no
PAM = no
OperCanUseMode = yes
[Operator]
Name = bert
Password = kelm-test
[Channel]
Name = #kelmfront
Topic = The test channel
Modes = tn
CONF
"${as[@]}" "$ngircd" -n -f "$work/ngircd.conf" >"$work/server.log" 2>&1 &
server=$!
stop_server() { kill $server 2>/dev/null; wait $server 2>/dev/null; }
for _ in $(seq 300); do
    grep -q "Now listening on" "$work/server.log" && break
    kill -0 $server 2>/dev/null || { echo "ngircd cannot run here:"; tail -5 "$work/server.log"; exit 77; }
    sleep 0.1
done
grep -q "Now listening on" "$work/server.log" ||
    { echo "ngircd did not listen"; tail -5 "$work/server.log"; stop_server; exit 1; }

{
    chat_drive_prelude
    cat <<INNER
wait_for 'log | grep -q "IRC #kelmfront: .*The test channel"' 120 || fail "the chat did not join"

# The second user joins after the game, so the predefined channel gives it no operator status:
# it becomes server operator and gives itself that.
bot "OPER bert kelm-test"
bot "MODE #kelmfront +o _QVP_Bert"
python3 "$here/irc_bot.py" $port _QVP_Bert "#kelmfront" "\$work/bot.log" "\$work/bot.cmd" &
bot_pid=\$!
wait_for 'log | grep -q "IRC #kelmfront: ([0-9:]*) Bert Joined"' 60 || fail "no join of the other user"
wait_for 'botlog | grep -q "MODE #kelmfront +o _QVP_Bert"' 60 || fail "the other user is no channel operator"
bot "PRIVMSG #kelmfront :hello from bert"
wait_for 'log | grep -q "Bert:#CA69278 hello from bert"' 60 || fail "the other user's line did not arrive"
say "hi all"
wait_for 'botlog | grep -q "PRIVMSG #kelmfront :hi all"' 60 || fail "the line said did not reach the channel"
say "/nick Carl"
wait_for 'botlog | grep -q "NICK :_QVP_Carl"' 60 || fail "no nickname change"
bot "NICK _QVP_Dora"
bot "PRIVMSG #kelmfront :now dora"
wait_for 'log | grep -q "Dora:#CA69278 now dora"' 60 || fail "the other user's new nickname was not followed"
say "hi dora"
wait_for 'botlog | grep -q "^:_QVP_Carl![^ ]* PRIVMSG #kelmfront :hi dora"' 60 ||
    fail "the line under the new nickname did not reach the channel"

bot "KICK #kelmfront _QVP_Carl :bye"
wait_for 'botlog | grep -q "^:_QVP_Dora![^ ]* KICK #kelmfront _QVP_Carl :bye"' 60 || fail "the server did not kick"
wait_for 'log | grep -q "Unknown Command: .*\"KICK\""' 60 || fail "the kick was not shown"
bot "KILL _QVP_Carl :come back"
wait_for 'log | grep -q "IRC [^:]*: Disconnected"' 60 || fail "no disconnection"
wait_for 'botlog | grep -q "^:_QVP_Carl![^ ]* JOIN :#kelmfront"' 120 || fail "the chat did not come back"
say "back again"
wait_for 'botlog | grep -q "^:_QVP_Carl![^ ]* PRIVMSG #kelmfront :back again"' 60 ||
    fail "the line after the return did not reach the channel"
INNER
    chat_drive_back 'botlog | grep -q "^:_QVP_Carl![^ ]* QUIT"'
} > "$work/drive.sh"
chat_run_drive
rc=$?
stop_server
exit $rc
