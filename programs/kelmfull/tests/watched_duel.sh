#!/usr/bin/env bash
# Two players play the demo's watched duel over loopback from the game's menu, each game in an X
# server of its own: the host, named Ilse, picks the map with the room's Next map button, the guest,
# named Radek, joins by the room code, and the host starts. The mission's counter names the players
# by their places in the room, and at tick 105 its script turns the host into a spectator; both
# games play on in lockstep. Checked in both games: the counter's line names Ilse for the west and
# Radek for the east; the host's script finds itself a spectator and the guest's does not; the
# host's view and minimap, dark where its side never looked before, show the whole land once it
# watches, while the guest's minimap stays as dark; and the digests agree. Every step waits for a
# line in the games' logs, never for a fixed time, and the game's progress is bounded in ticks. On
# its way to the duel the host's room offers the other maps, each with a position for the host's
# group. Screenshots stay in OUTPUT when given.
#   watched_duel.sh KELMFULL GAME [OUTPUT]
. "$(dirname "$0")/common.sh"
. "$here/two_games.sh"
unset SDL_VIDEODRIVER
output=${3:-}
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
# The script asks at tick 105 (three seconds); the request is an order, which the room stamps
# with its own tick, so under load it takes effect up to a few seconds later. The pictures are
# taken at the mission's clock counter's two seconds and seven, each once the game logs that line,
# and the digests are compared up to tick 200.
before_time=0:02
after_time=0:07
end_time=0:08
ticks=200
host_name=Ilse
guest_name=Radek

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
start_at_multiplayer
click $name_edit
if [ "$role" = host ]; then
    xdotool type --delay 50 "$host_name"
    click $host_button
    wait_for 'log | grep -q "Multiplayer: hosting room "' 120 || fail "no room"
    # Next map until the room offers the watched duel; each click waits for the room's new map,
    # and a click the room missed while it changed maps is given again.
    for try in $(seq 1 16); do
        log | grep -q 'Multiplayer: room map watch\\' && break
        maps=$(log | grep -c "Multiplayer: room map ")
        sleep 1
        click $next_map
        wait_for '[ "$(log | grep -c "Multiplayer: room map ")" -gt "$maps" ]' 16
    done
    log | grep -q 'Multiplayer: room map watch\\' || fail "the room never offered the watched duel"
    code=$(log | sed -n 's/.*Multiplayer: hosting room \([0-9A-F]\{20\}\).*/\1/p' | head -1)
    echo "$code" > "$work/code.part" && mv "$work/code.part" "$work/code"
    wait_for '[ -e "$work/guest.joined" ]' 240 || fail "nobody joined"
    click $team_west
else
    xdotool type --delay 50 "$guest_name"
    wait_for '[ -s "$work/code" ]' 240 || fail "no room code to join"
    click $code_edit
    xdotool type --delay 50 "$(cat "$work/code")"
    click $join_code
    wait_for 'log | grep -q "Multiplayer: joined "' 120 || fail "could not join by the code"
    touch "$work/guest.joined"
    click $team_east
fi
sleep 1
click $ready
if [ "$role" = host ]; then
    for try in $(seq 1 60); do
        click $start
        wait_for 'log | grep -q "Multiplayer: starting "' 4 && break
    done
fi
wait_for 'log | grep -q "Multiplayer: starting "' 240 || fail "the game did not start"
# The mouse rests in the middle of the view, away from its scrolling edges.
xdotool mousemove $cx $((oy + 240))
# The clock's line, logged as it changes: the engine log's digests reach the file later.
clock() { wait_for "log | grep -qF 'Display string 2: ^FFFFFFTime $1'" 1200 || fail "the clock did not reach $1"; }
clock $before_time
xwd -root -silent > "$home/before.xwd"
clock $after_time
xwd -root -silent > "$home/after.xwd"
clock $end_time
touch "$work/$role.done"
# Both games play on until both have their pictures: a game that stopped would hold the other.
wait_for '[ -e "$work/host.done" ] && [ -e "$work/guest.done" ]' 1200 || fail "the other game did not finish"
kill -TERM "$pid"
wait "$pid"
exit 0
INNER
chmod +x "$work/drive.sh"

vars="cx=$cx oy=$oy before_time=$before_time after_time=$after_time end_time=$end_time host_name=$host_name guest_name=$guest_name menu_multi='$menu_multi' host_button='$host_button' name_edit='$name_edit' code_edit='$code_edit' join_code='$join_code' next_map='$next_map' team_west='$team_west' team_east='$team_east' ready='$ready' start='$start'"
run_host_and_guest "$vars"
if [ -n "$output" ]; then
    mkdir -p "$output"
    for role in host guest; do
        for shot in before after; do
            python3 "$here/xwd_png.py" "$work/$role/$shot.xwd" "$output/$role-$shot.png" $ox $oy 640 480
        done
    done
fi

failed=""
problem() { echo "$*"; failed=yes; }
dx() { cat "$work/$1"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000'; }
# A multiplayer game's script log is its sync log.
sail() { cat "$work/$1"/debug/LOG_*_SyncLog_*.txt 2>/dev/null | tr -d '\r\000'; }
for role in host guest; do
    dx $role | grep -qF 'Multiplayer: starting watch\Duel' ||
        problem "the $role's game did not start the watched duel: $(dx $role | grep 'Multiplayer: starting')"
    # The counter "West: %p, East: %p" of the players in places 0 and 1, white.
    line=$(dx $role | sed -n 's/.*Display string 1: //p' | tail -1)
    [ "$line" = "^FFFFFFWest: $host_name, East: $guest_name" ] ||
        problem "the $role's counter reads '$line'"
done
# The maps the host's Next map passed on the way to the watched duel: with the host alone in the
# room, each map's positions leave room for his group, so the room speaks of too few sides or
# teams there, never of too many groups.
rooms=$(dx host | awk '/Multiplayer: room map /{map=$NF} /Multiplayer: teams: /{sub(/.*Multiplayer: teams: /, ""); print map ": " $0}' | sort -u)
for map in 'duel\Deathmatch' 'valley\Deathmatch'; do
    grep -qF "$map: " <<<"$rooms" || problem "the room never offered $map: $rooms"
done
grep -qF "Too many groups" <<<"$rooms" && problem "a map had no position for the host's group: $rooms"
# The script notes when its game becomes a spectator's, and whether it watches at 0:07 (the
# picture "after" is taken then).
sail host | grep -qF '"watch asked",1' || problem "the host's script did not ask to watch: $(sail host)"
sail guest | grep -qF '"watch asked"' && problem "the guest's script asked to watch"
sail host | grep -qF '"watching",1' || problem "the host's game is no spectator's: $(sail host | grep watching)"
sail guest | grep -qF '"watching",1' && problem "the guest's game watches: $(sail guest | grep watching)"
sail guest | grep -qF '"watching",0' || problem "the guest's game did not note it plays on: $(sail guest | grep watching)"

# The share of black, never-seen land in a part of the view clear of the interface (below the
# minimap, above the dialogue's face and line) towards the map's western edge, which neither side
# has seen in its first two seconds, and on the minimap, which shows the whole map wherever the
# view looks: the spectator's view and minimap show the land, the player's minimap stays as dark.
dark() { python3 "$here/xwd_region.py" "$work/$1/$2.xwd" $((ox + 20)) $((oy + 190)) 120 100 black 0 0 120 100; }
dark_minimap() { python3 "$here/xwd_region.py" "$work/$1/$2.xwd" $((ox + 21)) $((oy + 47)) 179 127 black 0 0 179 127; }
for role in host guest; do
    for shot in before after; do
        eval "${role}_${shot}=\$(dark $role $shot)"
        eval "${role}_map_${shot}=\$(dark_minimap $role $shot)"
    done
done
echo "never-seen share of the view: host $host_before -> $host_after, guest $guest_before -> $guest_after"
echo "never-seen share of the minimap: host $host_map_before -> $host_map_after, guest $guest_map_before -> $guest_map_after"
[ "${host_before%.*}" -ge 20 ] || problem "the host's view showed no unexplored land to begin with"
[ "${host_after%.*}" -le 2 ] || problem "the spectator's view is still dark where its side never looked"
[ "${host_map_after%.*}" -le 2 ] || problem "the spectator's minimap is still dark where its side never looked"
[ "${guest_before%.*}" -ge 20 ] || problem "the guest's view showed no unexplored land to begin with"
[ "${guest_map_before%.*}" -ge 20 ] || problem "the guest's minimap showed no unexplored land to begin with"
[ "${guest_map_after%.*}" -ge $((${guest_map_before%.*} - 10)) ] || problem "the guest's minimap lost its darkness"

digests() { cat "$work/$1"/debug/LOG_*_Engine.txt | tr -d '\r' | sed -n 's/.*Tick digest //p' | awk -v n=$ticks '$1 <= n'; }
digests host > "$work/host.digests"
digests guest > "$work/guest.digests"
[ "$(wc -l <"$work/host.digests")" -ge "$ticks" ] || problem "the host logged $(wc -l <"$work/host.digests") digests"
cmp -s "$work/host.digests" "$work/guest.digests" ||
    problem "the two games' digests differ: $(diff "$work/host.digests" "$work/guest.digests" | head -4)"
[ -z "$failed" ] || exit 1
echo "watched duel: ok"
