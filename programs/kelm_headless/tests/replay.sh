#!/bin/bash
# A replay recorded by the runner plays back with the same per-tick digests, though the playing
# run is given no orders; a damaged replay is refused with exit code 2.
#   replay.sh RUNNER GAME ORDERS WORK
. "$(dirname "$0")/common.sh"
"$runner" demo --game "$game" --ticks 1300 --orders "$orders" --record-replay rp >recorded.txt \
    2>err.txt || fail "recording failed: $(cat err.txt)"
count=$(ls rp/demo | wc -l)
[ "$count" -eq 1 ] || fail "$count replay files, not 1"
file=$(ls rp/demo/*)
case "$(basename "$file")" in
    [0-9][0-9]\ [0-9][0-9]\ [0-9][0-9]\ [0-9][0-9]\ [0-9][0-9]\ [0-9][0-9]\ -\ 0) ;;
    *) fail "the replay's name is \"$(basename "$file")\"" ;;
esac
"$runner" demo --game "$game" --ticks 1300 --play-replay "$file" >played.txt 2>err.txt ||
    fail "playback failed: $(cat err.txt)"
cmp -s recorded.txt played.txt || fail "the replay went another way: $(diff recorded.txt played.txt | head -3)"
"$runner" demo --game "$game" --ticks 1300 >plain.txt || fail "plain run failed"
cmp -s recorded.txt plain.txt && fail "the orders changed nothing, so playback proves nothing"
[ -z "$(ls rp/demo | grep -v "^$(basename "$file")$")" ] || fail "playback wrote a replay"
size=$(stat -c %s "$file")
head -c $((size / 2)) "$file" >cut
"$runner" demo --game "$game" --ticks 5 --play-replay cut >out.txt 2>err.txt
rc=$?
[ "$rc" -eq 2 ] || fail "a damaged replay: exit code $rc, not 2"
echo "replayed; damaged one refused: $(cat err.txt)"
