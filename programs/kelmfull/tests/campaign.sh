#!/usr/bin/env bash
# The demo campaign played through from the menu, in an X server of its own: the campaign screen
# runs its first mission, whose script wins it by itself after giving its medals (the medal
# screen: two won, the scouting one missed, and the one for not saving) and rewarding the landing
# party by them (the reward screen: one person's skill chosen, then confirmed); the won mission's
# save carries its two medals, and the landing party goes on as a character set into the second
# mission. The debriefing goes on with the next
# mission; the sequence leading into it waits for a key; the second mission's script asks for the
# team (the character selection: three offered, one left behind) and starts with the two chosen.
# Back in the menus the campaign screen's tree shows the save the won mission made. Each step
# waits for the game's log line that says the screen opened or closed, never for a fixed time;
# the screenshots of every screen are left in $3.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
shots=$3
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
mkdir -p "$shots"

# A 1024 x 768 window centred on a 1280 x 1024 screen. The places are the scripts' own: the
# menu's buttons (menu.lua), the campaign screen's run button (campaign.lua), the reward and
# team screens (campaign_screens.lua), the modal panel (dialogs.lua) and the toolbar (ingame.lua).
ox=128; oy=128; cx=$((ox + 512))
campaign_button="$cx $((oy + 380 + 22))"
run_button="$((ox + 1024 - 480)) $((oy + 768 - 48))"
reward_science="$cx $((oy + 40 + 346 + 150 + 21))"
reward_confirm="$cx $((oy + 40 + 570 + 22))"
px=$((cx - 200)); py=$((oy + 80))
at_y() { echo "$((px + 200)) $((py + $1 + 20))"; }
team_first_face="$((cx - 400 + 20 + 30)) $((oy + 20 + 100 + 40))"
team_hire="$((cx - 400 + 20 + 80)) $((oy + 20 + 346 + 20))"
team_start="$((cx - 400 + 560 + 110)) $((oy + 20 + 640 + 22))"
menu_button="$((ox + 1024 - 162)) $((oy + 227))"
button() { echo "$((px + 200)) $((py + 60 + 46 * ($1 - 1) + 20))"; }
# The tree lies at (340, 90) of the screen; the save after the first mission is its second row.
tree="$((ox + 340)) $((oy + 90)) 200 120"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 1024 768 &
pid=\$!
work="$work"
. "$here/driven.sh"
shot() { xwd -root -silent > "$work/\$1.xwd" && python3 "$here/xwd_png.py" "$work/\$1.xwd" "$shots/\$1.png" $ox $oy 1024 768; }
on_give_up() { dx | grep "Script form\|Game screen\|Sequence\|Team\|SEQ" | tail -20; cat "\$work"/Error_Logs/*.txt 2>/dev/null | head -30; }
# The loading screen waits for a key before the n-th mission.
play_mission() {
    wait_for "opened FROMQV_LOADING_PRESSKEY \$1" 240 || give_up "mission \$1 did not load"
    sleep 1
    xdotool key space
}
wait_for "menu_shown $cx $oy" 240 ||
    give_up "the menu did not show (\$(screen_seen $((cx - 110 + 12)) $((oy + 200 + 6))))"
xdotool mousemove $campaign_button click 1
sleep 2
shot campaign_start
xdotool mousemove $run_button click 1
play_mission 1
wait_for 'dx | grep -q "Game screen: first game tick"' 240 || give_up "the first mission did not tick"
# The script gives its medals first: the medal screen waits for its OK.
wait_for 'opened FROMQV_MEDALS_SHOW 1' 600 || give_up "the first mission showed no medals"
sleep 1
shot medals
xdotool mousemove $(at_y 380) click 1
wait_for 'closed FROMQV_MEDALS_SHOW 1 1' 240 || give_up "the medal screen did not close"
# The script rewards the landing party: the science skill for the first person, then confirmed.
wait_for 'opened FROMQV_REWARDSKILLS_SHOW 1' 600 || give_up "the first mission showed no reward"
sleep 1
xdotool mousemove $reward_science click 1
sleep 1
shot reward
xdotool mousemove $reward_confirm click 1
wait_for 'closed FROMQV_REWARDSKILLS_SHOW 1 1' 240 || give_up "the reward screen did not close"
# The script wins the mission; the debriefing goes on with the campaign.
wait_for 'opened FROMQV_SINGLEPLAYER_DEBRIEF 1' 240 || give_up "the won mission showed no debriefing"
sleep 1
shot debriefing
xdotool mousemove $(at_y 330) click 1
wait_for 'closed FROMQV_SINGLEPLAYER_DEBRIEF 701 1' 240 || give_up "the debriefing did not go on"
# The sequence into the second mission waits for a key while the landing party lives.
wait_for 'dx | grep -q "Sequence videos.dm02.seq plays"' 240 || give_up "no sequence played"
sleep 2
shot sequence
dx | grep -q "Sequence ended" && give_up "the sequence did not wait for its key"
xdotool key Return
wait_for 'dx | grep -q "Sequence ended with the answer 1"' 240 || give_up "the sequence did not end"
play_mission 2
# The second mission's script asks for its team: three offered, at most two go.
wait_for 'opened FROMQV_CHARACTERSELECT_SHOW 1' 600 || give_up "the second mission asked for no team"
sleep 1
shot team_offered
xdotool mousemove $team_first_face click 1
sleep 1
xdotool mousemove $team_hire click 1
sleep 1
shot team_chosen
xdotool mousemove $team_start click 1
wait_for 'closed FROMQV_CHARACTERSELECT_SHOW 1 1' 240 || give_up "the team selection did not close"
wait_for '[ "\$(dx | grep -c "first game tick")" -ge 2 ]' 240 || give_up "the second mission did not tick"
sleep 2
shot second_mission
# Back to the menus: the campaign screen's tree has the won mission's save.
xdotool mousemove $menu_button click 1
wait_for 'opened FROMQV_SHOW_INGAME_MENU 1' 240 || give_up "the toolbar opened no menu"
sleep 1
xdotool mousemove $(button 5) click 1
wait_for 'opened FROMQV_SHOW_GAMEDIALOG 1' 240 || give_up "quitting asked nothing"
sleep 1
xdotool mousemove $(at_y 170) click 1
# The menus' background, with the campaign screen still open over the menu.
wait_for '[ "\$(pixel $((ox + 5)) $((oy + 5)))" = "22 30 52" ]' 240 || give_up "quitting did not go back to the menus"
sleep 2
shot campaign_tree
xwd -root -silent > "$work/tree.xwd"
python3 "$here/xwd_region.py" "$work/tree.xwd" $tree ppm "$work/tree.ppm"
kill -TERM \$pid
wait \$pid
exit 0
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$work/run.sh" || { echo "campaign: the run failed"; exit 1; }

dx() { cat "$work"/debug/LOG_*_DX.txt 2>/dev/null | tr -d '\r'; }
# The second mission started with the two people the player kept of the three offered.
squad=$(dx | grep "Team selection: the squad is" | tail -1 | sed 's/.*the squad is//')
echo "the squad:$squad"
[ "$(echo $squad | wc -w)" -eq 2 ] || { echo "the squad is not the two chosen"; exit 1; }
# The medal screen showed the mission's result text, its two medals won, the scouting medal
# missed and, fourth, the medal for a mission played without saving (the mission's Texts.txt and
# the language texts).
medals=$(dx | grep "Medal screen: " | sed 's/.*Medal screen: //')
echo "the medals: $medals"
expected="The landing party holds the shore by the base. | + The whole landing party came ashore."
expected="$expected | + The shore by the base was held. | - Nobody scouted the valley beyond the base."
expected="$expected | + Medal awarded"
[ "$(dx | grep -c "Medal screen: ")" -eq 1 ] || { echo "the medal screen did not show once"; exit 1; }
[ "$medals" = "$expected" ] || { echo "the medal screen is not the mission's"; exit 1; }
# The won mission's save: the first mission at the normal difficulty with its two medals, won
# without saving (the save's letter is A + 3 x medals + difficulty - 1, and 12 more for the star
# of a mission won without saving).
save=$(find "$work" -path "*CampaignSaves*" -name 'Dm01-0$T.*' | wc -l)
[ "$save" -eq 1 ] || { echo "the won mission made no save"; find "$work" -path "*CampaignSaves*"; exit 1; }
# The tree draws that save as a node of the normal difficulty's colour in its second row, with
# the first two medal pieces (bronze, silver) on it and not the third (gold).
read yellow bronze silver gold <<< "$(python3 - "$work/tree.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
header, pixels = data.split(b"\n", 1)
w, h = map(int, header.split()[1:3])
rows = [0] * h
medals = {(205, 127, 50): 0, (192, 192, 192): 0, (255, 215, 0): 0}
for i in range(w * h):
    p = tuple(pixels[3 * i:3 * i + 3])
    if p == (220, 190, 50):
        rows[i // w] += 1
    if p in medals and i // w >= 35:
        medals[p] += 1
# The first row of saves is the start (blue); the second holds the yellow node.
print(sum(1 for r in rows[35:] if r > 0), *medals.values())
PY
)"
echo "the tree: $yellow rows of the save's node, medal pixels $bronze $silver $gold"
[ "$yellow" -ge 10 ] || { echo "the tree shows no save of the normal difficulty ($yellow rows)"; exit 1; }
[ "$bronze" -ge 20 ] && [ "$silver" -ge 20 ] && [ "$gold" -eq 0 ] ||
    { echo "the save's node does not show its two medals"; exit 1; }
echo "screenshots in $shots"
echo "campaign: ok"
