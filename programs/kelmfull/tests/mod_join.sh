#!/usr/bin/env bash
# A player without the mod joins a game whose host runs the demo mod, each game in an X server of
# its own: the host starts with the mod and hosts from the multiplayer screen; the guest, on the
# game itself, types the room code and joins by it. The host refuses the join for the other mod,
# so the guest switches to the host's mod, starts its GUI again and joins the same room by itself.
# Every step waits for a line in the games' logs, never for a fixed time.
#   mod_join.sh KELMFULL GAME
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# Port 0: the hosting game's room listens where the system lets it; its room code carries that
# port.
for role in host guest; do
    mkdir -p "$work/$role"
    cp -r "$game"/. "$work/$role"/
    printf '[Main]\nServerPort=0\n' >"$work/$role/kelm.ini"
done

# The layout of multi.lua and menu.lua for a 640 x 480 window centred on an 800 x 600 screen.
ox=80; oy=60; cx=$((ox + 320))
menu_multi="$((cx + 130 + 75)) $((oy + 200 + 22))"
host_button="$cx $((oy + 90 + 20))"
code_edit="$cx $((oy + 180 + 16))"
join_code="$cx $((oy + 222 + 20))"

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
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/drive.sh" host "$work" "$program" "$here" "$vars" \
    >"$work/host.out" 2>&1 &
host=$!
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/drive.sh" guest "$work" "$program" "$here" "$vars" \
    >"$work/guest.out" 2>&1 &
guest=$!
wait $guest; guest_rc=$?
wait $host; host_rc=$?
if [ $host_rc -ne 0 ] || [ $guest_rc -ne 0 ]; then
    echo "host ($host_rc): $(cat "$work/host.out")"
    echo "guest ($guest_rc): $(cat "$work/guest.out")"
    exit 1
fi
echo "mod join: ok"
