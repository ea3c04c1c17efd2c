#!/usr/bin/env bash
# The command panel in the running game, in an X server of its own: after Play, Tab selects a
# controllable human that is ready for commands and the panel on the left (ingame.lua: 3 x 3 buttons
# of 36 pixels, 2 apart, 10 pixels from the window's left edge and 194 above its bottom one) shows the
# buttons of its page, drawn from the demo's button sheet (each button framed in 20, 24, 40); the
# second slot, the human's Stop, shows the picture at the place the command icons' file
# "Interface\Buttons.txt" gives Stop in that sheet, which the game read as its screen was made;
# a click on it gives the stop order of the selected unit. Every step waits for its line in the
# game's logs. $3 is the archive tool, which unpacks the file and the sheet from the base archive.
. "$(dirname "$0")/common.sh"
qvppak=$3
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

ox=80; oy=60
size=116
px=$((ox + 10)); py=$((oy + 480 - 194 - size))
stop="$((px + 2 + 38 + 18)) $((py + 2 + 18))"
slot="$((px + 2 + 38)), $((py + 2)), 36, 36"

{ driven_head; cat <<INNER
on_give_up() { dx | grep "Command panel" | tail -5; }
play_from_menu $((ox + 320)) $oy
xdotool mousemove $((ox + 320)) $((oy + 240))
# A human busy with a task cannot take commands (the panel then shows the page of no category,
# 0); Tab goes on to the next human until one shows its own page.
shown=""
for attempt in \$(seq 1 12); do
    before=\$(dx | grep -Ec "Command panel: page [1-9][0-9]* for unit")
    xdotool key Tab
    wait_for '[ \$(dx | grep -Ec "Command panel: page [1-9][0-9]* for unit") -gt \$before ]' 60 &&
        { shown=yes; break; }
done
[ -n "\$shown" ] || give_up "no human was ready for commands"
unit=\$(dx | grep -E "Command panel: page [1-9][0-9]* for unit" | tail -1 | sed 's/.*for unit \([0-9]*\):.*/\1/')
echo "\$unit" > "$work/unit.txt"
# The buttons are drawn within a few frames.
framed=""
for try in \$(seq 1 40); do
    xwd -root -silent > "$work/panel.xwd"
    n=\$(python3 -c "
import sys
sys.path.insert(0, '$here')
import xwd_region
rows = xwd_region.read('$work/panel.xwd', $slot)
print(sum(abs(p[0] - 20) < 12 and abs(p[1] - 24) < 12 and abs(p[2] - 40) < 12 for r in rows for p in r))
")
    [ "\$n" -ge 100 ] && { framed=yes; break; }
    sleep 0.5
done
[ -n "\$framed" ] || give_up "the Stop slot shows no button picture (\$n framing pixels)"
click_for_order $stop "the Stop button"
dx | grep -q "Command panel: button 3 gives command 3" || give_up "the order came from no button"
end_run
INNER
} > "$work/run.sh"
run_driven || exit 1
driven_logs || exit 1
grep -h "Command panel: page" "$dxlog" | tr -d '\r' | head -3
order=$(grep -h "Order from the interface: " "$log" | tail -1 | sed 's/.*Order from the interface: [0-9]* //' | tr -d '\r')
echo "order: $order"
unit=$(printf '%04d' "$(cat "$work/unit.txt")")
# The stop order of the one selected unit, as the order reader reads it.
printf '%s\n' "$order" | grep -Eq "^[0-9]{6}>S0001:$unit( |$)" || { echo "not the stop of unit $unit: '$order'"; exit 1; }
# The icons' places: the game read them as its screen was made.
placed=$(grep -h "Game screen: [0-9]* command icons placed" "$dxlog" | tail -1 | sed 's/.*: \([0-9]*\) command.*/\1/')
[ "${placed:-0}" -gt 0 ] || { echo "the game placed no command icon"; exit 1; }
# Stop's line "cell half set name": the place ((cell - 1) mod 3) x 36 (+ 18 for the right half),
# ((cell - 1) div 3) x 36, 36 (18 for a half) by 36 of the button sheet, which the slot shows
# at its own size, pixel for pixel (the other pictures of Stop's colour agree with it in 87 to
# 90 per cent of their pixels).
mkdir -p "$work/unpacked"
cp "$game/Data1.qvp" "$work/unpacked/"
"$qvppak" -filename "$work/unpacked/Data1.qvp" -extract -nowait >/dev/null </dev/null ||
    { echo "the base archive did not unpack"; exit 1; }
icons=$(find "$work/unpacked" -iname buttons.txt | head -1)
sheet=$(find "$work/unpacked" -iname commbuttons.png | head -1)
[ -n "$icons" ] && [ -n "$sheet" ] || { echo "the base archive holds no Buttons.txt or commbuttons.png"; exit 1; }
read -r cell half set _ < <(grep -E "^[0-9]+ [0-9]+ [0-9]+ Stop\s*$" "$icons" | head -1)
[ -n "${cell:-}" ] || { echo "Buttons.txt does not place Stop"; exit 1; }
x=$(( (cell - 1) % 3 * 36 + (half == 2 ? 18 : 0) )); y=$(( (cell - 1) / 3 * 36 ))
w=$(( half != 0 ? 18 : 36 ))
read -r sx sy _ < <(echo "$slot" | tr -d ',')
share=$(cd "$here" && python3 png_match.py "$sheet" $x $y $w 36 "$work/panel.xwd" $sx $sy)
echo "Stop (cell $cell, half $half, set $set): $share per cent of the slot as its place in the sheet"
[ "$share" -ge 97 ] || { echo "the Stop slot does not show Stop's picture"; exit 1; }
echo "command panel: ok"
