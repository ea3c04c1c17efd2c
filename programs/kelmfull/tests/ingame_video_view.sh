#!/usr/bin/env bash
# The script's in-game video hides the units' overlays on the game screen: in a mod's mission on
# the demo's map (ingame_video.src) side 1's car on the meadow by the base, selected by a click,
# shows its health bar (unit_pixels.py bar on the car's hex); while the script's video runs, from
# tick 200 to 500, no bar shows there while the car stays drawn, and once the video ends the bar
# is back. Each picture is waited for in a bounded loop and judged with the tick it was taken at.
#   ingame_video_view.sh GAME_PROGRAM GAME_FOLDER MISSION_MAKER
. "$(dirname "$0")/common.sh"
. "$here/mod_mission.sh"
. "$here/play.sh"
make_mod_mission "$3" ingame_video "$here/ingame_video.src" || exit 1
mod=ingame_video
cat > "$work/watch.sh" <<'WATCH'
ticks() { cat "$work"/debug/LOG_*_Engine.txt 2>/dev/null | tr -d '\r\000' | grep -c "Tick digest "; }
# Waits until a screenshot taken at a tick in FROM..TO holds for unit_pixels.py's MODE on the
# car's hex; the tick and the judge's lines land in $work/STAGE.tick and $work/STAGE.txt.
stage() {
    local name=$1 from=$2 to=$3 mode=$4 try before
    for try in $(seq 1 2400); do
        kill -0 $pid 2>/dev/null || return
        before=$(ticks)
        [ "$before" -gt "$to" ] && return
        if [ "$before" -ge "$from" ] && xwd -root -silent > "$work/$name.xwd" 2>/dev/null &&
            python3 "$here/unit_pixels.py" "$work/$name.xwd" $ox $oy $mode 20 20 >"$work/$name.txt" &&
            [ "$(ticks)" -le "$to" ]; then
            echo "$before" > "$work/$name.tick"
            return
        fi
        sleep 0.25
    done
}
# The car on hex (20, 20) stands at view pixel (280, 360) while the view starts at the map's
# origin; the mouse then rests away from it.
xdotool mousemove $((ox + 280)) $((oy + 352)) click 1
xdotool mousemove $((ox + 320)) $((oy + 300))
stage selected 20 190 bar
stage video 215 490 nobar
stage over 520 1200 bar
WATCH
play_and_watch "$work/watch.sh" || { echo "in-game video view: the run failed"; exit 1; }
for s in selected video over; do
    [ -e "$work/$s.tick" ] || { echo "no picture of stage $s: $(cat "$work/$s.txt" 2>/dev/null)"; exit 1; }
    echo "$s at tick $(cat "$work/$s.tick"): $(tail -1 "$work/$s.txt")"
done
echo "in-game video view: ok"
