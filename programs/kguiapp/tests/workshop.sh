#!/usr/bin/env bash
# The launcher started with "-launch" and an argument for the game, beside the stand-in Steam
# wrapper with two subscribed workshop items: one installed, one that needs an update and is
# downloaded first. The scripts drive the synchronisation; both items' mods arrive in the game
# folder, workshop.ini remembers them, the files an item may not write (program files, files
# outside its mod, the launcher's own scripts and settings, a link) are not written, and the
# game starts with the argument. Arguments: the game folder the build made, the stand-in
# wrapper library.
. "$(dirname "$0")/common.sh"
wrapper=$2
cp "$wrapper" "$work/libQVSteam.so"
: > "$work/libsteam_api.so"
items=$work/steamapps
mkdir -p "$items/111/Mods/first/sub" "$items/111/qvldata/lua" "$items/222/Mods/second" "$work/outside"
printf '[Main]\nMod=First workshop mod\n' > "$items/111/Mods/first.ini"
printf 'alpha' > "$items/111/Mods/first/a.txt"
printf 'beta' > "$items/111/Mods/first/sub/b.txt"
printf 'program' > "$items/111/Mods/first/tool.exe"
printf 'replaced' > "$items/111/qvldata/lua/start.lua"
printf '[Main]\nLanguage=CZE\n' > "$items/111/kelm.ini"
ln -s "$work/outside" "$items/111/Mods/first/linked"
printf '[Main]\nMod=Second\n' > "$items/222/Mods/second.ini"
printf 'gamma' > "$items/222/Mods/second/c.txt"
printf '111\t5\t1000\t1700000000\t%s\tFirst\n222\t13\t2000\t1700000002\t%s\tSecond\n' \
    "$items/111" "$items/222" > "$work/items.txt"
cp "$work/qvldata/lua/start.lua" "$work/start.lua.before"
rm -f "$work/kelm.ini"
export KELM_TEST_STEAM_INIT=1 KELM_TEST_WORKSHOP=$work/items.txt KELM_TEST_STEAM_RECORD=$work/record.txt
launch_skip_in_x || exit 1
fail() { echo "$1"; cat "$work/launcher.txt"; exit 1; }
grep -s '\[LUA Error\]' "$work/launcher.txt" && fail "the launcher's scripts failed"
[ "$(cat "$work/mods/first/a.txt")" = alpha ] || fail "the first item was not copied"
[ "$(cat "$work/mods/first/sub/b.txt")" = beta ] || fail "the first item's subfolder was not copied"
[ "$(cat "$work/mods/second/c.txt")" = gamma ] || fail "the downloaded item was not copied"
grep -qx 'Mod=Second' "$work/mods/second.ini" || fail "the mod's description file was not copied"
grep -qx 'DownloadItem 222 high' "$work/record.txt" || fail "the item needing an update was not downloaded"
for section in 111 222; do
    grep -q "^\[$section\]" "$work/workshop.ini" || fail "workshop.ini does not remember $section"
done
grep -q '^Time=1700000002' "$work/workshop.ini" || fail "workshop.ini lacks the time stamp"
[ -e "$work/mods/first/tool.exe" ] && fail "a program file was copied"
[ -e "$work/mods/first/linked" ] || [ -L "$work/mods/first/linked" ] && fail "a link was copied"
[ -e "$work/kelm.ini" ] && grep -q CZE "$work/kelm.ini" && fail "the item wrote the settings"
cmp -s "$work/start.lua.before" "$work/qvldata/lua/start.lua" || fail "the item replaced a script"
exit 0
