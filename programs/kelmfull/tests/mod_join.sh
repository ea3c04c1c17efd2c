#!/usr/bin/env bash
# A player without the mod joins a game whose host runs the demo mod, each game in an X server of
# its own: the host starts with the mod and hosts from the multiplayer screen; the guest, on the
# game itself, types the room code and joins by it. The host refuses the join for the other mod,
# so the guest switches to the host's mod, starts its GUI again and joins the same room by itself.
# Every step waits for a line in the games' logs, never for a fixed time.
#   mod_join.sh KELMFULL GAME
. "$(dirname "$0")/common.sh"
. "$here/two_games.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# Port 0: the hosting game's room listens where the system lets it; its room code carries that
# port.
for role in host guest; do
    mkdir -p "$work/$role"
    cp -r "$game"/. "$work/$role"/
    printf '[Main]\nServerPort=0\n' >"$work/$role/kelm.ini"
done

cat > "$work/drive.sh" <<'INNER'
#!/usr/bin/env bash
set -u
role=$1 work=$2 program=$3 here=$4
shift 4
eval "$@"
home="$work/$role"
export KELM_HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
. "$here/room_driver.sh"
logs() { cat "$home"/debug/LOG_*.txt 2>/dev/null | tr -d '\r'; }
if [ "$role" = host ]; then
    "$program" SKIP LOG WINDOW CUSTOMRES 640 480 mod demo 2>"$home/stderr.txt" &
else
    "$program" SKIP LOG WINDOW CUSTOMRES 640 480 2>"$home/stderr.txt" &
fi
pid=$!
wait_for menu_shown 120 || fail "no menu ($(screen_seen))"
click $menu_multi
sleep 1
if [ "$role" = host ]; then
    click $host_button
    wait_for 'log | grep -q "Multiplayer: hosting room "' 120 || fail "no room"
    code=$(log | sed -n 's/.*Multiplayer: hosting room \([0-9A-F]\{20\}\).*/\1/p' | head -1)
    echo "$code" > "$work/code.part" && mv "$work/code.part" "$work/code"
    wait_for '[ -e "$work/guest.joined" ]' 480 || fail "nobody joined"
else
    wait_for '[ -s "$work/code" ]' 240 || fail "no room code to join"
    click $code_edit
    xdotool type --delay 50 "$(cat "$work/code")"
    click $join_code
    wait_for 'logs | grep -q "Mod started: demo"' 120 || fail "the guest did not switch to the mod"
    wait_for 'log | grep -q "Multiplayer: joined "' 240 || fail "the guest did not join after the switch"
    touch "$work/guest.joined"
fi
kill -TERM "$pid"
wait "$pid"
exit 0
INNER
chmod +x "$work/drive.sh"

vars="cx=$cx oy=$oy menu_multi='$menu_multi' host_button='$host_button' code_edit='$code_edit' join_code='$join_code'"
run_host_and_guest "$vars"
echo "mod join: ok"
