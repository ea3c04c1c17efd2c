#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${KELM_FUZZ_SECONDS:-20}
# CI fuzzes from a fixed seed so that a landing is judged by the code, not by luck; a developer's
# run draws a new seed each time and explores further.
seed_arg=()
[ -n "${CI:-}" ] && seed_arg=(-seed="${KELM_FUZZ_SEED:-1}")
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DKELM_FUZZ=ON -DKELM_TESTS=OFF \
    -DKELM_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(cmake --build "$root/build-fuzz" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p')
[ -z "$targets" ] && { echo "fuzz: no targets"; exit 0; }
cmake --build "$root/build-fuzz" -j "$(nproc)" --target $targets
failed=0
# Crash and slow inputs go to the build folder, never into the source tree.
artifacts=$root/build-fuzz/artifacts
mkdir -p "$artifacts"
for t in $targets; do
    bin=$(find "$root/build-fuzz" -type f -name "$t" -perm -u+x | head -1)
    corpus=$(mktemp -d)
    # Searched relative to the tree, so that folders above the checkout never match.
    seeds=$(cd "$root" && find . -path './build*' -prune -o -type d -name "${t#fuzz_}" -path '*/fuzz/corpus/*' -print | head -1)
    seeds=${seeds:+$root/${seeds#./}}
    echo "fuzz: $t for ${seconds}s"
    if ! "$bin" -max_total_time="$seconds" "${seed_arg[@]}" -artifact_prefix="$artifacts/$t-" -print_final_stats=0 "$corpus" ${seeds:+"$seeds"} >"$corpus.log" 2>&1; then
        tail -40 "$corpus.log"; failed=1
    fi
    rm -rf "$corpus" "$corpus.log"
done
[ $failed -eq 0 ] && echo "fuzz: all targets ran clean"
exit $failed
