#!/bin/bash
# The demo skirmish saved while its two computer players build and gather, and loaded: the run that
# writes the saves plays as the one that writes none, and from each save the game goes on tick for
# tick as the run that never stopped. The saves fall after a crate was taken (the crate list is read
# back in the order it was saved), after power plants were finished (their work starts as they are
# completed, not when a load shares the power out anew) and while an engineer's experience stands
# exactly on a level's threshold (the level it played with is kept, not the one the experience would
# give).
#   skirmish_save_load.sh RUNNER GAME WORK
. "$(dirname "$0")/common.sh" "$1" "$2" "" "$3"
ticks=3000
saves=(900 2000 2500)
"$runner" _skirmish_demo --game "$game" --ticks $ticks >straight.txt 2>/dev/null || fail "straight run failed"
# One run writes all three saves; saving changes nothing of the run that saves.
save_args=()
for at in "${saves[@]}"; do
    save_args+=(--save-at "$at" "s$at.qvp")
done
"$runner" _skirmish_demo --game "$game" --ticks $ticks "${save_args[@]}" >saving.txt 2>err.txt ||
    fail "the saving run failed: $(cat err.txt)"
cmp -s straight.txt saving.txt ||
    fail "saving changed the run: $(diff straight.txt saving.txt | head -3)"
for at in "${saves[@]}"; do
    [ -s "s$at.qvp" ] || fail "no save written at tick $at"
    "$runner" _skirmish_demo --game "$game" --ticks $((ticks - at)) --load s$at.qvp >loaded$at.txt \
        2>err.txt || fail "loading the save of tick $at failed: $(cat err.txt)"
    tail -n $((ticks - at)) straight.txt >after$at.txt
    cmp -s after$at.txt loaded$at.txt ||
        fail "the game loaded at tick $at went another way: $(diff after$at.txt loaded$at.txt | head -3)"
done
echo "the skirmish saved at ticks 900, 2000 and 2500 went on as the unbroken run"
