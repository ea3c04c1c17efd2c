#!/usr/bin/env bash
# A dialogue line on the game screen, in an X server of its own and without a sound card: the demo
# campaign's first mission has its soldier report the landing as it starts, a line without a
# recording, which the sound system times silently by its length. While it is spoken the
# interface shows the speaker's name over the line (light text in the label at the bottom left,
# ingame.lua: 100 pixels in, 184 up, 420 x 100) and the speaker's portrait in the face beside it
# (10 pixels in, 80 x 100): a picture of many shades, neither the face element's white box nor
# the map, whose colours the strip of map above the face shows. Each wait is a bounded loop for a
# log line or a screenshot.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# A 1024 x 768 window centred on a 1280 x 1024 screen; the menu's and the campaign screen's
# buttons where menu.lua and campaign.lua put them.
ox=128; oy=128; cx=$((ox + 512))
campaign_button="$cx $((oy + 380 + 22))"
run_button="$((ox + 1024 - 480)) $((oy + 768 - 48))"
label="$((ox + 100)) $((oy + 768 - 184)) 420 100"
face="$((ox + 10)) $((oy + 768 - 184)) 80 100"
above="$((ox + 10)) $((oy + 768 - 184 - 110)) 80 100"

# The player's settings with the spoken lines' subtitles on (a game without the file starts with
# them off).
printf '[General]\r\nSubtitlesAudio=1\r\n' > "$work/eset.ini"

# judge FILE X Y W H light|white|colours|map X2 Y2 W2 H2: the rectangle's light pixels (every
# channel 160 or more), its share of pure white in per cent, its number of colours, or the share
# in per cent of its pixels whose colour the second rectangle has too.
cat > "$work/judge.py" <<'JUDGE'
import sys
sys.path.insert(0, sys.argv[1])
import xwd_region
rows = xwd_region.read(sys.argv[2], *map(int, sys.argv[3:7]))
pixels = [p for r in rows for p in r]
if sys.argv[7] == 'light':
    print(sum(min(p) >= 160 for p in pixels))
elif sys.argv[7] == 'white':
    print(sum(p == (255, 255, 255) for p in pixels) * 100 // len(pixels))
elif sys.argv[7] == 'map':
    other = {p for r in xwd_region.read(sys.argv[2], *map(int, sys.argv[8:12])) for p in r}
    print(sum(p in other for p in pixels) * 100 // len(pixels))
else:
    print(len(set(pixels)))
JUDGE

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 1024 768 &
pid=\$!
work="$work"
. "$here/driven.sh"
on_give_up() { dx | grep "Script form\|Game screen\|Mission" | tail -10; cat "\$work"/Error_Logs/*.txt 2>/dev/null | head -20; }
light() { python3 "$work/judge.py" "$here" "\$1" $label light; }
wait_for "menu_shown $cx $oy" 240 ||
    give_up "the menu did not show (\$(screen_seen $((cx - 110 + 12)) $((oy + 200 + 6))))"
xdotool mousemove $campaign_button click 1
sleep 2
xdotool mousemove $run_button click 1
wait_for "opened FROMQV_LOADING_PRESSKEY 1" 240 || give_up "the first mission did not load"
sleep 1
xdotool key space
wait_for 'dx | grep -q "Game screen: first game tick"' 240 || give_up "the first mission did not tick"
# The line is spoken from the mission's tenth tick for eleven seconds of real time (a second and
# 70 ms for each of its characters).
for try in \$(seq 1 240); do
    xwd -root -silent > "$work/during.xwd" || continue
    [ "\$(light "$work/during.xwd")" -ge 150 ] && break
    rm -f "$work/during.xwd"
    # The medals come at the mission's 150th tick, long after the line began.
    opened FROMQV_MEDALS_SHOW 1 && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.25
done
[ -e "$work/during.xwd" ] || give_up "no line showed"
kill -TERM \$pid
wait \$pid
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$work/run.sh" || { echo "dialogue view: the run failed"; exit 1; }
[ -e "$work/during.xwd" ] || { echo "no dialogue line showed"; exit 1; }
judge() { python3 "$work/judge.py" "$here" "$@"; }
text=$(judge "$work/during.xwd" $label light)
face_white=$(judge "$work/during.xwd" $face white)
face_colours=$(judge "$work/during.xwd" $face colours)
face_map=$(judge "$work/during.xwd" $face map $above)
echo "during the line: $text light pixels in the label; the face $face_colours colours, $face_white % white, $face_map % in the map's colours"
[ "$text" -ge 150 ] || { echo "the label shows no line"; exit 1; }
[ "$face_white" -lt 20 ] && [ "$face_colours" -ge 24 ] || { echo "the face shows no portrait"; exit 1; }
[ "$face_map" -lt 30 ] || { echo "the face shows the map, not the speaker"; exit 1; }
echo "dialogue view: ok"
