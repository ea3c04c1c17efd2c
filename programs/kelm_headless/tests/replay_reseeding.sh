#!/bin/bash
# A mission whose script re-seeds every random stream from the clock (replay_reseeding.src) is
# recorded and played back: the replay carries the new seeds, which are usually longer than an
# order message, and the played session prints the recorded digests tick for tick; a plain run,
# re-seeded from another moment, goes another way.
#   replay_reseeding.sh RUNNER GAME MISSION_BUILD WORK
set -u
runner=$1 game=$2 built=$3 work=$4
fail() { echo "$1"; exit 1; }
rm -rf "$work"
m="$work/game/mods/reseeding/Missions/t/m"
mkdir -p "$m"
for f in Data1.qvp data5.qvp; do ln -s "$(realpath "$game/$f")" "$work/game/$f"; done
for f in description.txt map.bin2 nodes.bin; do cp "$built/$f" "$m/$f"; done
cp "$(dirname "$0")/replay_reseeding.src" "$m/main.src"
cd "$work" || exit 1
run() { "$runner" 't\m' --game "$work/game" --mod reseeding --ticks 40 "$@"; }
run --record-replay rp >recorded.txt 2>recorded.err || fail "recording failed: $(cat recorded.err)"
file=$(find rp -type f)
[ "$(echo "$file" | wc -l)" -eq 1 ] && [ "$(dirname "$file")" = "rp/t/m" ] ||
    fail "the replay is not the one file in the mission's folder: $file"
run --play-replay "$file" >played.txt 2>played.err || fail "playback failed: $(cat played.err)"
cmp -s recorded.txt played.txt ||
    fail "the replay went another way: $(diff recorded.txt played.txt | head -3)"
sleep 1
run >plain.txt 2>plain.err || fail "plain run failed: $(cat plain.err)"
cmp -s recorded.txt plain.txt && fail "the re-seeding changed nothing, so playback proves nothing"
echo "replayed with its re-seeding"
