#!/usr/bin/env bash
# The player's notices of what side 1 discovers, in a mod's mission on the demo's map
# (notices.src): an oil deposit nobody knew of, found by side 1's soldier as he walks towards it,
# shows the hint "Deposit found"; crates that materialise where he sees them put "Crates found" in
# the message log twice, once as they come into his sight and once as they materialise. A logging
# game notes each hint and message-log line in its DX log ("Hint: ", "Message log: "); the lines
# are waited for in a bounded loop.
#   notices_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
make_mod_mission "$3" notices "$here/notices.src" || exit 1
mod=notices
# What the discoveries show: the DX log's line and how many times at least.
notices=("Hint: Deposit found" 1 "Message log: Crates found" 2)
{
    declare -p notices
    cat <<'WATCH'
dx() { cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000'; }
for try in $(seq 1 1200); do
    all=yes
    for ((i = 0; i < ${#notices[@]}; i += 2)); do
        [ "$(dx | grep -cF "${notices[i]}")" -ge "${notices[i + 1]}" ] || all=""
    done
    [ -n "$all" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
WATCH
} > "$work/watch.sh"
play_and_watch "$work/watch.sh" || { echo "notices: the run failed"; exit 1; }
dxlog=$(cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000')
grep -qs '"crates made",1' "$work"/debug/LOG_*.txt ||
    { echo "the mission made no crates: $(cat "$work"/debug/LOG_*.txt | grep made)"; exit 1; }
failed=""
for ((i = 0; i < ${#notices[@]}; i += 2)); do
    shown=$(grep -cF "${notices[i]}" <<<"$dxlog")
    [ "$shown" -ge "${notices[i + 1]}" ] ||
        { echo "the game showed ${shown} times, not ${notices[i + 1]}: ${notices[i]}"; failed=yes; }
done
[ -z "$failed" ] || { grep -E "^(Hint|Message log): " <<<"$dxlog"; exit 1; }
echo "notices: ok"
