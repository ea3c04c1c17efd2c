#!/usr/bin/env bash
# The main menu's 3D scene as a player meets it, in an X server of its own (Xvfb, Mesa's
# software OpenGL): the crate falls under physics and comes to rest on the level's floor (the
# scene says so on standard output, with its height and the number of steps it took), and the
# scene's box then shows the level and the crate as the golden picture has them, cell by cell
# within a tolerance for the driver. A scene that never settles, a crate resting anywhere but on
# the floor and a picture unlike the golden one each fail the test.
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER

# The scene's box for a 640 x 480 window centred on an 800 x 600 screen (menu_scene.lua,
# MenuSceneLayout).
box="$((80 + 20)) $((60 + 200)) 170 170"

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 > "$work/stdout.txt" &
pid=\$!
rested=""
for try in \$(seq 1 90); do
    sleep 1
    grep -qs "Menu scene: the crate rests" "$work/stdout.txt" && { rested=yes; break; }
done
if [ -z "\$rested" ]; then
    kill -TERM \$pid; wait \$pid
    echo "the crate did not come to rest"; exit 1
fi
seen=""
for try in \$(seq 1 20); do
    sleep 1
    xwd -root -silent > "$work/shot.xwd" || continue
    python3 "$here/scene_cells.py" "$work/shot.xwd" $box 6 "$here/menu_scene.golden" 12 && { seen=yes; break; }
done
kill -TERM \$pid
wait \$pid || exit 1
[ -n "\$seen" ] || { echo "the scene does not show the golden picture"; exit 1; }
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh" || exit 1
line=$(grep -m1 "Menu scene: the crate rests" "$work/stdout.txt")
echo "$line"
# The crate is a unit cube: its centre rests half a unit above the floor, within the contact's
# margin, and it settled before the scene stopped waiting.
read -r height steps < <(echo "$line" | sed -E 's/.*height ([-0-9.]+) after ([0-9]+) steps.*/\1 \2/')
python3 -c "import sys; sys.exit(0 if abs($height - 0.5) <= 0.02 and $steps < 1200 else 1)" ||
    { echo "the crate rests at $height after $steps steps, not on the floor"; exit 1; }
echo "menu scene: ok"
