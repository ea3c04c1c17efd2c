#!/usr/bin/env bash
# The game with Steam: a stand-in wrapper library (which records every call) lies beside a
# stand-in of Steam's client library in the game folder, so the game loads the wrapper by name,
# starts Steam, registers its callbacks, reads the achievements when the statistics arrive, and
# tells Steam the player's status: "In Menu" in the menus and "In Game: demo (Skirmish)" once Play
# started the demo map as a skirmish. Every step waits for a recorded call in bounded loops.
#   steam.sh KELMFULL GAME STAND_IN_WRAPPER
. "$(dirname "$0")/common.sh"
unset SDL_VIDEODRIVER
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
cp "$3" "$work/libQVSteam.so"
: >"$work/libsteam_api.so"
export KELM_STEAM_RECORD=$work/steam.txt

ox=80; oy=60; cx=320
cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
set -u
wait_for() {
    local i
    for i in \$(seq 1 "\$2"); do
        grep -q -- "\$1" "$work/steam.txt" 2>/dev/null && return 0
        kill -0 \$pid 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}
fail() { echo "\$1"; cat "$work/steam.txt"; kill -TERM \$pid; wait \$pid; exit 1; }
"$program" SKIP LOG WINDOW CUSTOMRES 640 480 2>"$work/stderr.txt" &
pid=\$!
wait_for "^Init$" 120 || fail "the wrapper was not started"
wait_for "^SetCallback 0$" 10 || fail "no statistics callback"
wait_for "^GetAchievement ACH_EON$" 120 || fail "the achievements were not read"
wait_for "^SetRichPresence steam_display=#StatusQV$" 120 || fail "no rich presence"
wait_for "^SetRichPresence status=In Menu$" 10 || fail "no menu status"
grep -q "^SetRichPresence gamestatus=In Menu$" "$work/steam.txt" || fail "no game status"
menu=""
for try in \$(seq 1 40); do
    xwd -root -silent > "$work/menu.xwd" || continue
    [ "\$(python3 "$here/xwd_pixel.py" "$work/menu.xwd" $((ox + cx - 110 + 12)) $((oy + 200 + 6)))" = "60 70 110" ] && { menu=yes; break; }
    sleep 0.5
done
[ -n "\$menu" ] || fail "the menu did not show (\$("$here/menu_missing.sh" "$work/menu.xwd" $((ox + cx - 110 + 12)) $((oy + 200 + 6))))"
xdotool mousemove $((ox + cx)) $((oy + 200 + 22)) click 1
wait_for "^SetRichPresence status=In Game: demo (Skirmish)$" 240 || fail "no game status"
kill -TERM \$pid
wait \$pid
grep -q "^Shutdown$" "$work/steam.txt" || { echo "Steam was not shut down"; exit 1; }
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/run.sh"
