#!/usr/bin/env bash
# A script's speech switch is the game's own: in a mod's mission on the demo's map
# (speech_switch.src) whose people have a speaking voice, a human asked to speak while the script
# has stop_talking on says nothing, and says his line once the script turns it off; a logging
# game notes each line spoken in its DX log ("Speech: NAME: WAVE"). Each wait is a bounded loop
# for a log line.
#   speech_switch_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
# The demo's people speak with the voice of hero 1, who has recordings of the demo's lines.
make_mod_mission "$3" speech "$here/speech_switch.src" 's/^        SPEAKER "@"$/&\n        VOICE 1/' || exit 1
mod=speech
play_until_logged "Display string 1: spoken asks made" || { echo "speech switch: the run failed"; exit 1; }
ready=$(display_stage "speaker ready") silent=$(display_stage "silent asks made")
spoken=$(display_stage "spoken asks made")
[ -n "$ready" ] || { echo "no speaker, or stop_talking did not read back on: $dxlog"; exit 1; }
[ -n "$silent" ] || { echo "the silent asks were never made: $dxlog"; exit 1; }
[ -n "$spoken" ] || { echo "the spoken asks were never made, or stop_talking did not read back off: $dxlog"; exit 1; }
said() { sed -n "$1,$2p" <<<"$dxlog" | grep -c "Speech: .*EX_GO"; }
[ "$(said 1 "$silent")" -eq 0 ] ||
    { echo "$(said 1 "$silent") lines were spoken with stop_talking on"; exit 1; }
[ "$(said "$silent" "$spoken")" -ge 1 ] || { echo "nothing was spoken with stop_talking off"; exit 1; }
echo "speech switch: ok ($(said "$silent" "$spoken") lines spoken)"
