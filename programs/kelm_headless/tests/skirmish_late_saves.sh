#!/bin/bash
# The demo skirmish saved later on, when its bases stand and its vehicles roam, and loaded: for
# some hundred ticks the game goes on tick for tick as the run that never stopped. The saves fall
# while a factory works on power its base last shared out before the factory started (the pool's
# balance is kept, not shared out anew), while an engineer away from home counts towards turning
# back (the count goes on from where it stood) and while a one-hex vehicle stands beside a crate
# (the vehicle is made again where it stood).
#   skirmish_late_saves.sh RUNNER GAME WORK
. "$(dirname "$0")/common.sh" "$1" "$2" "" "$3"
saves=(5000 5600 6400)
after=300
ticks=$((6400 + after))
# Saving changes nothing of the run that saves (the save-and-load test shows it), so the run that
# writes the saves is the unbroken one.
save_args=()
for at in "${saves[@]}"; do
    save_args+=(--save-at "$at" "s$at.qvp")
done
"$runner" _skirmish_demo --game "$game" --ticks $ticks "${save_args[@]}" >straight.txt 2>err.txt ||
    fail "the saving run failed: $(cat err.txt)"
for at in "${saves[@]}"; do
    [ -s "s$at.qvp" ] || fail "no save written at tick $at"
    "$runner" _skirmish_demo --game "$game" --ticks $after --load s$at.qvp >loaded$at.txt \
        2>err.txt || fail "loading the save of tick $at failed: $(cat err.txt)"
    sed -n "$((at + 1)),$((at + after))p" straight.txt >after$at.txt
    cmp -s after$at.txt loaded$at.txt ||
        fail "the game loaded at tick $at went another way: $(diff after$at.txt loaded$at.txt | head -3)"
done
echo "the skirmish saved at ticks ${saves[*]} went on as the unbroken run for $after ticks"
