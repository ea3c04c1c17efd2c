#!/usr/bin/env bash
# Two players find each other from the game's menu and play one game over loopback, each game in
# an X server of its own: the first hosts from the multiplayer screen, the second types the room
# code the host's room shows and joins by it; each picks a team and says it is ready (the room's
# gallery takes both players' faces), the host starts, both play the demo multiplayer map in
# lockstep (their engine logs hold equal digests for every tick both played), and the joined
# player leaves from the game, which the host hears of. With a dedicated server given (the third
# argument), the server is the room's host and starts the game itself once both players are
# ready. Every step waits for a line in the games' logs, never for a fixed time, and the game's
# progress is bounded in ticks.
#   multiplayer.sh KELMFULL GAME [KELMDED_HEADLESS]
. "$(dirname "$0")/common.sh"
. "$here/two_games.sh"
unset SDL_VIDEODRIVER
dedicated=${3:-}
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
ticks=120

# Port 0: a hosting game's room listens where the system lets it, and the room code it shows
# carries that port.
for role in host guest; do
    mkdir -p "$work/$role"
    cp -r "$game"/. "$work/$role"/
    printf '[Main]\nServerPort=0\n' >"$work/$role/kelm.ini"
done

# The driver of one game: $1 its role.
cat > "$work/drive.sh" <<'INNER'
#!/usr/bin/env bash
set -u
role=$1 work=$2 program=$3 here=$4
shift 4
eval "$@"
home="$work/$role"
export KELM_HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
. "$here/room_driver.sh"
start_at_multiplayer
if [ "$role" = host ]; then
    if [ -z "$dedicated_port" ]; then
        click $host_button
        wait_for 'log | grep -q "Multiplayer: hosting room "' 120 || fail "no room"
        code=$(log | sed -n 's/.*Multiplayer: hosting room \([0-9A-F]\{20\}\).*/\1/p' | head -1)
        echo "$code" > "$work/code.part" && mv "$work/code.part" "$work/code"
    fi
fi
if [ "$role" = guest ] || [ -n "$dedicated_port" ]; then
    wait_for '[ -s "$work/code" ]' 240 || fail "no room code to join"
    click $code_edit
    xdotool type --delay 50 "$(cat "$work/code")"
    click $join_code
    wait_for 'log | grep -q "Multiplayer: joined "' 120 || fail "could not join by the code"
    touch "$work/$role.joined"
fi
[ -n "$dedicated_port" ] || [ "$role" = guest ] || wait_for '[ -e "$work/guest.joined" ]' 240 ||
    fail "nobody joined"
if [ "$role" = host ]; then click $team_west; else click $team_east; fi
sleep 1
click $ready
if [ "$role" = host ] && [ -z "$dedicated_port" ]; then
    for try in $(seq 1 60); do
        click $start
        wait_for 'log | grep -q "Multiplayer: starting "' 4 && break
    done
fi
wait_for 'log | grep -q "Multiplayer: starting "' 240 || fail "the game did not start"
wait_for '[ "$(room_faces)" -ge 2 ]' 120 || fail "the room's gallery lacks the players' faces"
wait_for "engine | grep -q 'Tick digest $ticks '" 1200 || fail "the game did not reach tick $ticks"
if [ "$role" = guest ]; then
    click $leave_game
    wait_for 'log | grep -q "Multiplayer: left the game"' 120 || fail "could not leave the game"
    touch "$work/guest.left"
elif [ -z "$dedicated_port" ]; then
    wait_for '[ -e "$work/guest.left" ]' 240 || fail "the guest did not leave"
    wait_for 'log | grep -q "Game message: "' 120 || fail "the host did not hear of the leave"
fi
kill -TERM "$pid"
wait "$pid"
exit 0
INNER
chmod +x "$work/drive.sh"

dedicated_pid=
if [ -n "$dedicated" ]; then
    mkdir -p "$work/server"
    for archive in Data1.qvp data5.qvp; do ln -s "$(realpath "$game/$archive")" "$work/server/$archive"; done
    printf '[Main]\nServerName=Room\nPort=0\n' >"$work/server/test.ini"
    . "$here/../../kelmded_headless/tests/start_server.sh"
    start_server "$dedicated" "$work/server" "$work/server.txt" "$work/server.err" -digests ||
        { echo "the server's room did not open: $(cat "$work/server.err")"; exit 1; }
    dedicated_pid=$server_pid
    python3 - "$server_port" >"$work/code" <<'PY'
import sys
port = int(sys.argv[1])
# The room code of 127.0.0.1:port (the fields as stored, with two filler bytes).
print("%04X%02X%08X%02X%04X" % (((port & 0xFF) << 8) | (port >> 8), 0x5A, 0x0100007F, 0xA5, 2))
PY
fi

vars="cx=$cx oy=$oy ticks=$ticks dedicated_port=${dedicated:+$server_port} menu_multi='$menu_multi' host_button='$host_button' code_edit='$code_edit' join_code='$join_code' team_west='$team_west' team_east='$team_east' ready='$ready' start='$start' leave_game='$leave_game'"
run_host_and_guest "$vars" '[ -n "$dedicated_pid" ] && { kill "$dedicated_pid" 2>/dev/null; wait "$dedicated_pid"; }'
digests() { cat "$work/$1"/debug/LOG_*_Engine.txt | tr -d '\r' | sed -n 's/.*Tick digest //p' | awk -v n=$ticks '$1 <= n'; }
digests host > "$work/host.digests"
digests guest > "$work/guest.digests"
lines=$(wc -l <"$work/host.digests")
[ "$lines" -ge "$ticks" ] || { echo "the host logged $lines digests"; exit 1; }
if ! cmp -s "$work/host.digests" "$work/guest.digests"; then
    echo "the two games' digests differ: $(diff "$work/host.digests" "$work/guest.digests" | head -6)"
    exit 1
fi
if [ -n "$dedicated" ]; then
    sed -n "s/^tick //p" "$work/server.txt" | awk -v n=$ticks '$1 <= n' > "$work/server.digests"
    if ! cmp -s "$work/host.digests" "$work/server.digests"; then
        echo "the server's digests differ: $(diff "$work/host.digests" "$work/server.digests" | head -6)"
        exit 1
    fi
fi
echo "multiplayer: ok ($lines equal digests)"
