#!/usr/bin/env bash
# A mission result the script writes into mission_result ends the mission as a result built-in's
# would, in a mod's mission on the demo's map (result.src): the pair [1, ''] written at tick 30 is
# a won mission, so the game shows the single-player debriefing. The debriefing is waited for in
# a bounded loop.
#   result_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
make_mod_mission "$3" result "$here/result.src" || exit 1
mod=result
cat > "$work/watch.sh" <<'WATCH'
dx() { cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000'; }
for try in $(seq 1 1200); do
    dx | grep -q "opens: FROMQV_SINGLEPLAYER_DEBRIEF" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
WATCH
play_and_watch "$work/watch.sh" || { echo "result: the run failed"; exit 1; }
dxlog=$(cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000')
grep -q "opens: FROMQV_SINGLEPLAYER_DEBRIEF" <<<"$dxlog" ||
    { echo "the written result showed no debriefing: $(grep -E 'Game screen|Script form' <<<"$dxlog")"; exit 1; }
echo "result: ok"
