# What the runner's tests of rules the shipped game lacks share: sourced with WORK STAGED PACKER
# GAME RULES_FILE SED_PROGRAM, it copies the game's first archive as the build staged it
# (STAGED), edits its rules file data/gameinit/RULES_FILE with the sed program, packs it with
# PACKER into WORK/game/Data1.qvp beside the build's data5.qvp from GAME, and leaves the game
# folder in $rules_game. It ends the test with the reason when the edit changed nothing or the
# packing failed.
rules_work=$1
rm -rf "$rules_work"
mkdir -p "$rules_work/game"
cp -r "$2" "$rules_work/Data1"
rules_file="$rules_work/Data1/data/gameinit/$5"
cp "$rules_file" "$rules_work/rules.orig"
sed -i "$6" "$rules_file"
! cmp -s "$rules_file" "$rules_work/rules.orig" || { echo "the rules edit changed nothing in $5"; exit 1; }
"$3" -filename "$rules_work/game/Data1.qvp" -make "$rules_work/Data1" -nowait >"$rules_work/pack.log" ||
    { echo "packing failed: $(cat "$rules_work/pack.log")"; exit 1; }
ln -s "$(realpath "$4/data5.qvp")" "$rules_work/game/data5.qvp"
rules_game="$rules_work/game"
