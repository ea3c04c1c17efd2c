#!/usr/bin/env bash
# Runs each libFuzzer target briefly over its seed corpus.
#   scripts/fuzz.sh              configures and builds the fuzz targets alone in build-fuzz (clang)
#   scripts/fuzz.sh BUILD_DIR    uses a build folder configured with KELM_FUZZ=ON (CI's one build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-$root/build-fuzz}
seconds=${KELM_FUZZ_SECONDS:-20}
# CI fuzzes from a fixed seed so that a landing is judged by the code, not by luck; a developer's
# run draws a new seed each time and explores further.
seed_arg=()
[ -n "${CI:-}" ] && seed_arg=(-seed="${KELM_FUZZ_SEED:-1}")
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
if [ $# -eq 0 ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKELM_FUZZ=ON -DKELM_TESTS=OFF \
        -DKELM_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=$(cmake --build "$build" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p')
[ -z "$targets" ] && { echo "fuzz: no targets"; exit 0; }
cmake --build "$build" -j "$(nproc)" --target $targets
failed=0
# Crash and slow inputs go to the build folder, never into the source tree.
artifacts=$build/artifacts
mkdir -p "$artifacts"
for t in $targets; do
    bin=$(find "$build" -type f -name "$t" -perm -u+x | head -1)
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
