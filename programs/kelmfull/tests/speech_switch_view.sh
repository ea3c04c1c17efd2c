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
cat > "$work/watch.sh" <<'WATCH'
for try in $(seq 1 1200); do
    grep -qs "Display string 1: spoken asks made" "$work"/debug/LOG_*_DX.txt && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.25
done
WATCH
play_and_watch "$work/watch.sh" || { echo "speech switch: the run failed"; exit 1; }
dxlog=$(cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r\000')
stage() { grep -n "Display string 1: $1" <<<"$dxlog" | head -1 | cut -d: -f1; }
ready=$(stage "speaker ready") silent=$(stage "silent asks made") spoken=$(stage "spoken asks made")
[ -n "$ready" ] || { echo "no speaker, or stop_talking did not read back on: $dxlog"; exit 1; }
[ -n "$silent" ] || { echo "the silent asks were never made: $dxlog"; exit 1; }
[ -n "$spoken" ] || { echo "the spoken asks were never made, or stop_talking did not read back off: $dxlog"; exit 1; }
said() { sed -n "$1,$2p" <<<"$dxlog" | grep -c "Speech: .*EX_GO"; }
[ "$(said 1 "$silent")" -eq 0 ] ||
    { echo "$(said 1 "$silent") lines were spoken with stop_talking on"; exit 1; }
[ "$(said "$silent" "$spoken")" -ge 1 ] || { echo "nothing was spoken with stop_talking off"; exit 1; }
echo "speech switch: ok ($(said "$silent" "$spoken") lines spoken)"
