#!/usr/bin/env bash
# A game hosted from the menu is listed on a loopback master server (the tests' HTTPS peer,
# net/tests/data/web_peer.py), and a second game's lobby fetches that list, asks the listed game
# by UDP and shows it; a click on its row takes its room code and the second game joins by it.
# Both games also ask the same peer for the update list at start. The peer's certificate comes
# from a test authority: each game runs in a mount namespace of its own in which that authority
# stands in the system's place, so the games verify the peer as they would any server. Skipped
# where user namespaces cannot be made. Every step waits for a line in a log, never a fixed time.
#   master_list.sh KELMFULL GAME
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
system_ca=/etc/ssl/certs/ca-certificates.crt
unshare -rm true 2>/dev/null && [ -f "$system_ca" ] ||
    { echo "skipped: no user and mount namespaces here"; exit 77; }

peer_dir="$work/peer"
mkdir -p "$peer_dir"
python3 "$here/../../../net/tests/data/web_peer.py" "$peer_dir" &
peer_pid=$!
trap 'kill "$peer_pid" 2>/dev/null; wait "$peer_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 300); do [ -s "$peer_dir/port" ] && break; sleep 0.1; done
[ -s "$peer_dir/port" ] || { echo "the web peer did not start"; exit 1; }
peer="127.0.0.1:$(cat "$peer_dir/port")"
peer_log() { python3 - "$peer" "$peer_dir/ca.pem" <<'PY'
import ssl, sys, urllib.request
context = ssl.create_default_context(cafile=sys.argv[2])
print(urllib.request.urlopen("https://%s/_log" % sys.argv[1], context=context).read().decode("latin-1"))
PY
}

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
for role in host guest; do
    mkdir -p "$work/$role"
    cp -r "$game"/. "$work/$role"/
    {
        printf '[Main]\nMasterServerURL=http://%s/ms0.php\nUpdateServiceHost=%s\n' "$peer" "$peer"
        [ "$role" = host ] && printf 'ServerPort=%s\n' "$port"
    } >"$work/$role/kelm.ini"
done

# The layout of multi.lua and menu.lua for a 640 x 480 window centred on an 800 x 600 screen.
ox=80; oy=60; cx=$((ox + 320))
menu_multi="$((cx + 130 + 75)) $((oy + 200 + 22))"
host_button="$cx $((oy + 90 + 20))"
first_game="$((cx - 312 + 40)) $((oy + 118 + 10))"
join_code="$cx $((oy + 222 + 20))"

cat > "$work/drive.sh" <<'INNER'
#!/usr/bin/env bash
set -u
role=$1 work=$2 program=$3 here=$4 ca=$5 system_ca=$6
shift 6
eval "$@"
home="$work/$role"
export KELM_HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
. "$here/room_driver.sh"
# The test authority in the system's place, for this game alone.
start_at_multiplayer unshare -rm sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
    "$ca" "$system_ca"
if [ "$role" = host ]; then
    click $host_button
    wait_for 'log | grep -q "Multiplayer: hosting room "' 120 || fail "no room"
    touch "$work/hosting"
    wait_for '[ -e "$work/guest.joined" ]' 360 || fail "nobody joined"
else
    wait_for '[ -e "$work/hosting" ]' 240 || fail "the host did not host"
    wait_for 'log | grep -q "Lobby: Internet game \"Demo room\" at 127.0.0.1:$port"' 240 ||
        fail "the listed game is not in the lobby"
    # The first row is the game, whichever list found it first.
    wait_for 'click $first_game; sleep 0.3; click $join_code; log | grep -q "Multiplayer: joined 127.0.0.1:$port"' 40 ||
        fail "could not join the listed game from its row"
    touch "$work/guest.joined"
fi
kill -TERM "$pid"
wait "$pid"
exit 0
INNER
chmod +x "$work/drive.sh"

vars="cx=$cx oy=$oy port=$port menu_multi='$menu_multi' host_button='$host_button' first_game='$first_game' join_code='$join_code'"
for role in host guest; do
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/drive.sh" $role "$work" "$program" "$here" \
        "$peer_dir/ca.pem" "$system_ca" "$vars" >"$work/$role.out" 2>&1 &
    eval "${role}_pid=\$!"
done
wait "$guest_pid"; guest_rc=$?
wait "$host_pid"; host_rc=$?
if [ $host_rc -ne 0 ] || [ $guest_rc -ne 0 ]; then
    echo "host ($host_rc): $(cat "$work/host.out")"
    echo "guest ($guest_rc): $(cat "$work/guest.out")"
    echo "peer: $(peer_log | cut -c1-200 | tail -20)"
    exit 1
fi
requests=$(peer_log)
# The listing as the host posted it, the list the guest asked for, and both update checks.
grep -q "^POST	/ms0.php	ACTION=ADDGAME&USER=Demo+room&PVER=180&.*&PORT=$port&3PS=0	application/x-www-form-urlencoded" <<<"$requests" ||
    { echo "no listing of the hosted game: $requests" | cut -c1-400; exit 1; }
grep -q "^POST	/ms0.php	ACTION=GETLIST&PVER=180&" <<<"$requests" ||
    { echo "the guest fetched no list"; exit 1; }
[ "$(grep -c "^GET	/version	" <<<"$requests")" -eq 2 ] ||
    { echo "not two update checks: $(grep -c "^GET	/version" <<<"$requests")"; exit 1; }
echo "master list: ok"
