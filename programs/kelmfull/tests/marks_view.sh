#!/usr/bin/env bash
# The map marks on the game screen, in an X server of its own: after Play, the oil deposit that
# the demo map puts by side 1's base, known to side 1 from the start, shows its symbol. Tab selects
# the player's engineer (the command panel shows the engineer's page, 7); its Build button (slot
# 9) opens the build page (74) and the depot's button (its first, slot 1) starts a placement.
# The depot's ghost then stands under the mouse in the green or red shades of placement
# (tint_pixels.py) and follows it to another point of the view. Escape ends the placement; a
# right click then orders the engineer to a hex, and the green order-target marker shows there
# for its flight. A second move given with Shift queues a waypoint; while Shift is held the
# engineer's flags show, a white pennant at that waypoint with the path line to it. Every wait is
# a bounded loop on the game's logs or its pictures.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 640 x 480 window centred on an 800 x 600 screen; the command panel (ingame.lua: 3 x 3 buttons
# of 36 pixels, 2 apart, 10 pixels from the window's left edge and 194 above its bottom one).
ox=80; oy=60
px=$((ox + 10)); py=$((oy + 480 - 194 - 116))
slot() { echo "$((px + 2 + 38 * ($1 % 3) + 18)) $((py + 2 + 38 * ($1 / 3) + 18))"; }
build_button=$(slot 8)
depot_button=$(slot 0)
# Two points of the map view clear of the panel and the scrolling edges, and the rectangles
# around them that a ghost covers.
a_x=$((ox + 420)); a_y=$((oy + 170))
b_x=$((ox + 300)); b_y=$((oy + 330))
c_x=$((ox + 480)); c_y=$((oy + 320))
rest_x=$((ox + 560)); rest_y=$((oy + 100))
box() { echo "$(($1 - 50)) $(($2 - 45)) 100 90"; }

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 &
pid=\$!
work="$work"
here="$here"
. "$here/driven.sh"
on_give_up() { dx | grep "Command panel" | tail -5; }
shot() { xwd -root -silent > "\$1"; }
tint() { python3 "$here/tint_pixels.py" "\$1" "\$2" \$3 \${4:-}; }
play_from_menu $((ox + 320)) $oy
xdotool mousemove $a_x $a_y
# Where the game's view starts, the symbol lies under the Objectives button. Held for 3 s, the Up
# key scrolls the view (in frame time, so as far on a slow machine) to the map's top edge, where
# the symbol stands clear. It is then looked for until it shows or the game has played 300 ticks.
xdotool keydown Up
sleep 3
xdotool keyup Up
found=""
for try in \$(seq 1 2400); do
    shot "$work/oil.xwd"
    n=\$(tint "$work/oil.xwd" "$work/oil.xwd" "$((ox + 4)) $((oy + 4)) 632 472" oil)
    [ "\$n" -ge 40 ] && { found=yes; break; }
    [ "\$(engine | grep -c "Tick digest ")" -ge 300 ] && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.5
done
[ -n "\$found" ] || give_up "no oil deposit's symbol showed (\$n pink pixels)"
echo "oil deposit: \$n pink pixels"
# Tab goes from human to human; the engineer's page is 7.
shown=""
for attempt in \$(seq 1 16); do
    before=\$(dx | grep -c "Command panel: page 7 for unit")
    xdotool key Tab
    wait_for '[ \$(dx | grep -c "Command panel: page 7 for unit") -gt \$before ]' 20 &&
        { shown=yes; break; }
done
[ -n "\$shown" ] || give_up "no engineer was selected"
# The view without a ghost, the mouse where the ghost will stand.
xdotool mousemove $a_x $a_y
sleep 0.5
shot "$work/a_before.xwd"
xdotool mousemove $b_x $b_y
sleep 0.5
shot "$work/b_before.xwd"
# The Build button opens the build page, whose first button is the depot's. A click that lands
# while the panel still shows the engineer's page gives that page's command instead; Escape
# takes it back and the build page is opened again.
placing=""
for attempt in \$(seq 1 6); do
    if ! dx | grep "Command panel: page" | tail -1 | grep -q "page 74 for"; then
        xdotool mousemove $build_button
        sleep 0.3
        xdotool click 1
        wait_for 'dx | grep "Command panel: page" | tail -1 | grep -q "page 74 for"' 60 ||
            give_up "the Build button opened no build page"
    fi
    depot=\$(dx | grep "Command panel: page 74 for" | tail -1 | sed 's/.*: \([0-9]*\).*/\1/')
    sleep 1
    given=\$(dx | grep -c "Command panel: button [0-9]* gives command")
    xdotool mousemove $depot_button
    sleep 0.3
    xdotool click 1
    wait_for '[ \$(dx | grep -c "Command panel: button [0-9]* gives command") -gt \$given ]' 60 ||
        give_up "the depot's slot gave no command"
    dx | grep "Command panel: button [0-9]* gives command" | tail -1 |
        grep -q "button \$depot gives" && { placing=yes; break; }
    xdotool key Escape
    sleep 0.5
done
[ -n "\$placing" ] || give_up "the depot's button never started a placement"
# The ghost under the mouse at A, none at B; then at B and gone from A. Whether it left A is
# judged against the view with the mouse at B too: the cursor at A hid what lies there (blood of
# the base's fights, as red as a ghost's shade).
seen=""
for try in \$(seq 1 40); do
    xdotool mousemove $((a_x + 1)) $a_y
    xdotool mousemove $a_x $a_y
    sleep 0.5
    shot "$work/a_after.xwd"
    n=\$(tint "$work/a_before.xwd" "$work/a_after.xwd" "$(box $a_x $a_y)")
    [ "\$n" -ge 150 ] && { seen=yes; break; }
done
[ -n "\$seen" ] || give_up "no placement ghost under the mouse (\$n tinted pixels)"
echo "ghost at A: \$n tinted pixels"
followed=""
for try in \$(seq 1 40); do
    xdotool mousemove $((b_x + 1)) $b_y
    xdotool mousemove $b_x $b_y
    sleep 0.5
    shot "$work/b_after.xwd"
    n=\$(tint "$work/b_before.xwd" "$work/b_after.xwd" "$(box $b_x $b_y)")
    left=\$(tint "$work/b_before.xwd" "$work/b_after.xwd" "$(box $a_x $a_y)")
    [ "\$n" -ge 150 ] && [ "\$left" -lt 30 ] && { followed=yes; break; }
done
[ -n "\$followed" ] || give_up "the ghost did not follow the mouse (\$n at B, \$left left at A)"
echo "ghost at B: \$n tinted pixels, \$left left at A"
# Escape ends the placement; the ghost leaves.
xdotool key Escape
gone=""
for try in \$(seq 1 40); do
    sleep 0.5
    shot "$work/b_gone.xwd"
    n=\$(tint "$work/b_before.xwd" "$work/b_gone.xwd" "$(box $b_x $b_y)")
    [ "\$n" -lt 30 ] && { gone=yes; break; }
done
[ -n "\$gone" ] || give_up "the ghost stayed after Escape (\$n tinted pixels)"
# A move order: its marker flies for a fraction of a second, so the order is given again
# until a screenshot catches it.
marked=""
for attempt in \$(seq 1 12); do
    before=\$(engine | grep -c "Order from the interface: ")
    shot "$work/m_before.xwd"
    xdotool click 3
    for k in \$(seq 1 12); do
        shot "$work/m_after.xwd"
        n=\$(tint "$work/m_before.xwd" "$work/m_after.xwd" "$(box $b_x $b_y)" marker)
        [ "\$n" -ge 15 ] && { marked=yes; break; }
    done
    [ -n "\$marked" ] && break
    wait_for '[ \$(engine | grep -c "Order from the interface: ") -gt \$before ]' 60 ||
        give_up "the right click gave no order"
done
[ -n "\$marked" ] || give_up "no order-target marker showed (\$n green pixels)"
echo "order-target marker: \$n green pixels"
# The queued waypoint's flag shows while Shift is held, with the mouse away from it.
xdotool mousemove $rest_x $rest_y
sleep 0.5
shot "$work/f_before.xwd"
xdotool mousemove $c_x $c_y
sleep 0.3
before=\$(engine | grep -c "Order from the interface: ")
xdotool keydown shift click 3 keyup shift
wait_for '[ \$(engine | grep -c "Order from the interface: ") -gt \$before ]' 60 ||
    give_up "the Shift right click gave no order"
xdotool mousemove $rest_x $rest_y
flagged=""
for try in \$(seq 1 40); do
    xdotool keydown shift
    sleep 0.5
    shot "$work/f_after.xwd"
    xdotool keyup shift
    n=\$(tint "$work/f_before.xwd" "$work/f_after.xwd" "$(box $c_x $c_y)" white)
    [ "\$n" -ge 12 ] && { flagged=yes; break; }
done
[ -n "\$flagged" ] || give_up "no waypoint flag showed with Shift held (\$n white pixels)"
echo "waypoint flag: \$n white pixels"
end_run
INNER
run_driven || exit 1
echo "marks view: ok"
