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
play_until_logged "opens: FROMQV_SINGLEPLAYER_DEBRIEF" || { echo "result: the run failed"; exit 1; }
grep -q "opens: FROMQV_SINGLEPLAYER_DEBRIEF" <<<"$dxlog" ||
    { echo "the written result showed no debriefing: $(grep -E 'Game screen|Script form' <<<"$dxlog")"; exit 1; }
echo "result: ok"
