# What the tests that play two games against each other share, sourced after common.sh: the
# layout of multi.lua and menu.lua for a 640 x 480 window centred on an 800 x 600 screen, and the
# run of the test's own $work/drive.sh as the host and as the guest.
ox=80; oy=60; cx=$((ox + 320))
menu_multi="$((cx + 130 + 75)) $((oy + 200 + 22))"
host_button="$cx $((oy + 90 + 20))"
name_edit="$((cx + 130 + 80)) $((oy + 180 + 16))"
code_edit="$cx $((oy + 180 + 16))"
join_code="$cx $((oy + 222 + 20))"
next_map="$((ox + 520)) $((oy + 20 + 18))"
team_west="$((ox + 520)) $((oy + 62 + 18))"
team_east="$((ox + 520)) $((oy + 104 + 18))"
ready="$((ox + 520)) $((oy + 146 + 18))"
start="$((ox + 520)) $((oy + 188 + 18))"
leave_game="$((ox + 60)) $((oy + 25))"

# Runs $work/drive.sh ROLE WORK PROGRAM HERE VARS for the host and the guest, each in an X server
# of its own, VARS ($1) being the assignments the drivers take; waits for both, runs the command
# $2 (if given) once both have ended, and when either game failed prints both games' output and
# ends the test with 1.
run_host_and_guest() {
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/drive.sh" host "$work" "$program" \
        "$here" "$1" >"$work/host.out" 2>&1 &
    local host=$!
    xvfb-run -a -s "-noreset -screen 0 800x600x24" "$work/drive.sh" guest "$work" "$program" \
        "$here" "$1" >"$work/guest.out" 2>&1 &
    local guest=$!
    wait $guest
    local guest_rc=$?
    wait $host
    local host_rc=$?
    [ $# -ge 2 ] && eval "$2"
    if [ $host_rc -ne 0 ] || [ $guest_rc -ne 0 ]; then
        echo "host ($host_rc): $(cat "$work/host.out")"
        echo "guest ($guest_rc): $(cat "$work/guest.out")"
        exit 1
    fi
}
