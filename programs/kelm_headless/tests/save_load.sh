#!/bin/bash
# The saved game through the runner: a run that saves after tick N prints what a run without the
# save prints; a run started from the save prints the digests the run that never stopped prints
# after tick N, order for order (its credit field is the path search's saved micro-logic value, so
# a save that lost it goes another way); a save loaded and saved
# again holds the same bytes (the archive's random trailer aside); a save cut short or damaged is
# refused with exit code 2 and the load error, never a crash.
#   save_load.sh RUNNER GAME ORDERS WORK
. "$(dirname "$0")/common.sh"
"$runner" demo --game "$game" --ticks 300 --orders "$orders" >straight.txt || fail "straight run failed"
"$runner" demo --game "$game" --ticks 300 --orders "$orders" --save-at 150 s150.qvp >saving.txt ||
    fail "saving run failed"
cmp -s straight.txt saving.txt || fail "saving changed the run: $(diff straight.txt saving.txt | head -3)"
[ -s s150.qvp ] || fail "no save written"
[ ! -e temp ] || fail "the save's temporary folder was left behind"
# The game loaded at tick 150 goes on tick for tick as the run that never stopped.
"$runner" demo --game "$game" --ticks 150 --orders "$orders" --load s150.qvp >loaded.txt 2>err.txt ||
    fail "loading failed: $(cat err.txt)"
tail -n 150 straight.txt >after.txt
cmp -s after.txt loaded.txt ||
    fail "the loaded game went another way: $(diff after.txt loaded.txt | head -3)"
"$runner" demo --game "$game" --ticks 0 --load s150.qvp --save-at 0 again.qvp || fail "saving again failed"
# The last 15 bytes are the archive trailer, whose cipher parameters are drawn anew each time.
cmp -s <(head -c -15 s150.qvp) <(head -c -15 again.qvp) || fail "the save loaded and saved again differs"
# A save cut short, and a file that is no archive.
size=$(stat -c %s s150.qvp)
head -c $((size / 2)) s150.qvp >cut.qvp
echo "not a save" >junk.qvp
for bad in cut.qvp junk.qvp missing.qvp; do
    "$runner" demo --game "$game" --ticks 5 --load "$bad" >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 2 ] || fail "$bad: exit code $rc, not 2: $(cat err.txt)"
    grep -q "^kelm_headless: " err.txt || fail "$bad: no reason given"
    echo "$bad refused: $(cat err.txt)"
done
echo "saved, loaded and saved again"
