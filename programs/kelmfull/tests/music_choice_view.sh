#!/usr/bin/env bash
# A script's music variables are the game's own: in a mod's mission on the demo's map
# (music_choice.src), the tracks the music starts follow the nation and the class the script
# demands, and its pause pauses the track; a logging game notes each track that starts and why in
# its DX log ("Music: NAME, class C of nation N") and the pause ("Music: paused"). Each wait is a
# bounded loop for a log line.
#   music_choice_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
make_mod_mission "$3" music "$here/music_choice.src" || exit 1
mod=music
play_until_logged "Display string 1: done" || { echo "music choice: the run failed"; exit 1; }
nation2=$(display_stage "battle of nation 2") field=$(display_stage "field of all nations")
nation1=$(display_stage "battle of nation 1") paused=$(display_stage "paused") done=$(display_stage "done")
for s in nation2 field nation1 paused done; do
    [ -n "${!s}" ] || { echo "the stage $s was never reached: $dxlog"; exit 1; }
done
# The first line of TEXT within lines FROM..TO of the log, or nothing.
first() { sed -n "$2,$3p" <<<"$dxlog" | grep -m1 -F "$1"; }
# The battle track of nation 2 may start before its stage's line is written, in the mission's
# first frames.
[ -n "$(first "Music: ember_battle.wav, class 1 of nation 2" 1 "$field")" ] ||
    { echo "nation 2's battle track did not start: $(grep "Music: " <<<"$dxlog")"; exit 1; }
[ -n "$(first "Music: calm_fields.wav, class 3 of nation 0" "$field" "$nation1")" ] ||
    { echo "the field track did not start: $(grep "Music: " <<<"$dxlog")"; exit 1; }
[ -n "$(first "Music: azure_battle.wav, class 1 of nation 1" "$nation1" "$paused")" ] ||
    { echo "nation 1's battle track did not start: $(grep "Music: " <<<"$dxlog")"; exit 1; }
[ -z "$(grep -F "azure_battle" <<<"$(sed -n "1,${nation1}p" <<<"$dxlog")")" ] ||
    { echo "nation 1's battle track played for nation 2: $(grep "Music: " <<<"$dxlog")"; exit 1; }
[ -n "$(first "Music: paused" "$paused" "$done")" ] ||
    { echo "the pause did not pause the track: $(grep "Music: " <<<"$dxlog")"; exit 1; }
echo "music choice: ok"
