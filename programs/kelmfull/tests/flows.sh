#!/usr/bin/env bash
# From the menu into the demo mission and out again, as a player goes, in an X server of its own:
# Play shows the loading screen, which waits for a key; then the world. Escape opens the in-game
# menu; its save entry opens the save dialog, whose Save writes the saved game and says so; the
# menu's quit entry asks and goes back to the menus. Played again, the objectives (the toolbar)
# end the mission, which is won: the debriefing shows, and its button goes back to the menus. A
# third game's menu loads the save behind the loading screen, and it ticks. Each step waits for
# the game's log line that says the screen opened or closed, never for a fixed time; the
# screenshots of the loading screen, the world, the menu and the debriefing are left in $3.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
shots=$3
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
mkdir -p "$shots"

# A 1024 x 768 window centred on a 1280 x 1024 screen. The menu's Play button (menu.lua); the
# modal panel of dialogs.lua (400 pixels wide, 80 from the top, buttons 46 apart from 60 in it);
# the toolbar's buttons on the right, below the resource bar (ingame.lua).
ox=128; oy=128; cx=$((ox + 512))
play="$cx $((oy + 222))"
px=$((cx - 200)); py=$((oy + 80))
button() { echo "$((px + 200)) $((py + 60 + 46 * ($1 - 1) + 20))"; }
at_y() { echo "$((px + 200)) $((py + $1 + 20))"; }
menu_button="$((ox + 1024 - 162)) $((oy + 227))"
objectives="$((ox + 1024 - 62)) $((oy + 227))"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 1024 768 &
pid=\$!
work="$work"
. "$here/driven.sh"
shot() { xwd -root -silent > "$work/\$1.xwd" && python3 "$here/xwd_png.py" "$work/\$1.xwd" "$shots/\$1.png" $ox $oy 1024 768; }
on_give_up() { dx | grep "Script form\|Game screen" | tail -20; cat "\$work"/Error_Logs/*.txt 2>/dev/null | head -30; }
wait_for "menu_shown $cx $oy" 240 ||
    give_up "the menu did not show (\$(screen_seen $((cx - 110 + 12)) $((oy + 200 + 6))))"
xdotool mousemove $play click 1
# The loading screen waits for its key, on its own dark background.
wait_for 'opened FROMQV_LOADING_PRESSKEY 1' 240 || give_up "the loading screen did not wait for a key"
[ "\$(pixel $((ox + 5)) $((oy + 5)))" = "16 20 34" ] || give_up "the loading screen is not shown"
shot loading
xdotool key space
wait_for 'dx | grep -q "Game screen: first game tick"' 240 || give_up "the game screen did not tick"
sleep 2
shot world
# Escape: the in-game menu, whose first button lies where the scripts put it.
xdotool mousemove $((ox + 900)) $((oy + 700)) key Escape
wait_for 'opened FROMQV_SHOW_INGAME_MENU 1' 240 || give_up "Escape opened no in-game menu"
wait_for '[ "\$(pixel $((px + 96)) $((py + 64)))" = "60 70 110" ]' 60 || give_up "the menu is not drawn"
shot ingame_menu
# Save: the menu's second entry, the dialog's Save, and the game's answer (OK).
xdotool mousemove $(button 2) click 1
wait_for 'closed FROMQV_SHOW_INGAME_MENU 590 1' 240 || give_up "the save entry did not answer 590"
wait_for 'opened FROMQV_LOADSAVE 1' 240 || give_up "no save dialog"
sleep 1
xdotool mousemove $(at_y 100) click 1
wait_for 'opened FROMQV_SHOW_GAMEDIALOG 1' 240 || give_up "saving gave no answer"
sleep 1
xdotool mousemove $(at_y 170) click 1
wait_for 'closed FROMQV_LOADSAVE 1 1' 240 || give_up "the save dialog did not close"
# Quit to the menus: the menu again (its toolbar button), its fifth entry, the question's Yes.
xdotool mousemove $menu_button click 1
wait_for 'opened FROMQV_SHOW_INGAME_MENU 2' 240 || give_up "the toolbar opened no menu"
sleep 1
xdotool mousemove $(button 5) click 1
wait_for 'opened FROMQV_SHOW_GAMEDIALOG 2' 240 || give_up "quitting asked nothing"
sleep 1
xdotool mousemove $(at_y 170) click 1
wait_for "menu_shown $cx $oy" 240 ||
    give_up "quitting did not go back to the menus (\$(screen_seen $((cx - 110 + 12)) $((oy + 200 + 6))))"
# Played again, the objectives end the mission; the debriefing goes back to the menus.
xdotool mousemove $play click 1
wait_for 'opened FROMQV_LOADING_PRESSKEY 2' 240 || give_up "the second game did not load"
xdotool key space
wait_for '[ "\$(dx | grep -c "first game tick")" -ge 2 ]' 240 || give_up "the second game did not tick"
sleep 1
xdotool mousemove $objectives click 1
wait_for 'opened FROMQV_MISSIONOBJECTIVES_SHOW 1' 240 || give_up "no objectives"
sleep 1
shot objectives
xdotool mousemove $(at_y 330) click 1
wait_for 'opened FROMQV_SINGLEPLAYER_DEBRIEF 1' 240 || give_up "ending the mission showed no debriefing"
sleep 1
shot debriefing
xdotool mousemove $(at_y 380) click 1
wait_for 'closed FROMQV_SINGLEPLAYER_DEBRIEF 700 1' 240 || give_up "the debriefing did not close"
wait_for "menu_shown $cx $oy" 240 ||
    give_up "the debriefing did not go back to the menus (\$(screen_seen $((cx - 110 + 12)) $((oy + 200 + 6))))"
shot menu_again
# A third game loads the save from its menu's first entry, behind the loading screen again.
xdotool mousemove $play click 1
wait_for 'opened FROMQV_LOADING_PRESSKEY 3' 240 || give_up "the third game did not load"
xdotool key space
wait_for '[ "\$(dx | grep -c "first game tick")" -ge 3 ]' 240 || give_up "the third game did not tick"
sleep 1
xdotool mousemove $menu_button click 1
wait_for 'opened FROMQV_SHOW_INGAME_MENU 3' 240 || give_up "no menu in the third game"
sleep 1
xdotool mousemove $(button 1) click 1
wait_for 'opened FROMQV_LOADSAVE 2' 240 || give_up "no load dialog"
# Beside the saved game, its picture: the world as it was when the menu opened, neither the
# picture's blank white nor the panel behind it.
thumb="$((px + 30 + 26)) $((py + 100 + 20))"
wait_for 'p=\$(pixel \$thumb); [ "\$p" != "255 255 255" ] && [ "\$p" != "22 30 52" ]' 60 ||
  give_up "the load dialog shows no picture of the saved game (\$(pixel \$thumb))"
shot load_dialog
sleep 1
xdotool mousemove $(at_y 100) click 1
wait_for 'opened FROMQV_LOADING_PRESSKEY 4' 240 || give_up "the saved game did not load"
xdotool key space
wait_for '[ "\$(dx | grep -c "first game tick")" -ge 4 ]' 240 || give_up "the loaded game did not tick"
kill -TERM \$pid
wait \$pid
exit 0
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$work/run.sh" || { echo "flows: the run failed"; exit 1; }
saves=$(find "$work" -path "*GameSaves*" -name "Save 1.qvp" | wc -l)
[ "$saves" -eq 1 ] || { echo "the saved game was not written"; exit 1; }
echo "screenshots in $shots"
echo "flows: ok"
