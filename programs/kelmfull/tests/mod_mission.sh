# What the game's tests of a mission of their own share: sourced after common.sh, it gives
# make_mod_mission, which makes a loose-folder mod in the test's game folder whose demo mission is
# the demo's map with a script of the test's, so the main menu's Play starts it.
#   make_mod_mission MKMISSION NAME SOURCE [MAP_EDIT]
# MKMISSION is the mission maker; it compiles SOURCE as the mission's main script. MAP_EDIT, a sed
# script, changes the map's text first. Fails with the maker's error when the script does not
# compile.
make_mod_mission() {
    local demo src
    demo=$(cd "$here/../../../data/missions/demo" && pwd)
    src="$work/mission_src"
    rm -rf "$src"
    mkdir -p "$src" "$work/mods/$2/Missions"
    cp "$demo/description.txt" "$demo/Texts.txt" "$src/"
    sed -e "${4:-}" "$demo/map.txt" > "$src/map.txt"
    cp "$3" "$src/main.src"
    "$1" "$work" "$src" "$work/mods/$2/Missions/demo" +main ||
        { echo "the mission of mod $2 was not made"; return 1; }
    cp "$demo/Texts.txt" "$work/mods/$2/Missions/demo/"
}
