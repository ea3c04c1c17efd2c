#!/usr/bin/env bash
# Runs the libFuzzer targets over their corpora within one time budget that they share.
#   scripts/fuzz.sh              configures and builds the fuzz targets alone in build-fuzz (clang)
#   scripts/fuzz.sh BUILD_DIR    uses a build folder configured with KELM_FUZZ=ON (CI's one build)
# KELM_FUZZ_BUDGET (seconds, default 300) is the whole run's fuzzing time, split evenly among the
# targets (at least 2 s each), so a new target makes the others' share smaller, not the run longer.
# The targets run KELM_FUZZ_JOBS at a time (default: one for each core), so the run takes the
# budget divided by that; each target's report is printed whole, in the targets' order.
# KELM_FUZZ_SEED fixes the seed; by default every run draws a new one and prints it, so that runs
# explore further and a finding can be replayed. What the targets find stays in the build folder's
# BUILD_DIR/fuzz-corpus/<target>, the inputs that add coverage and the failing ones alike (these
# also in BUILD_DIR/artifacts), so the next run starts from them and fails again until mended.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-$root/build-fuzz}
budget=${KELM_FUZZ_BUDGET:-300}
seed=${KELM_FUZZ_SEED:-$(( (RANDOM << 15 | RANDOM) + 1 ))}
seed_arg=(-seed="$seed")
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
if [ $# -eq 0 ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKELM_FUZZ=ON -DKELM_TESTS=OFF \
        -DKELM_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=$(cmake --build "$build" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p')
[ -z "$targets" ] && { echo "fuzz: no targets"; exit 0; }
count=$(wc -w <<<"$targets")
seconds=$(( budget / count ))
[ "$seconds" -lt 2 ] && seconds=2
# libFuzzer counts its running time in whole seconds and stops once that count exceeds
# -max_total_time, so a target runs about a second longer than the time it is given: it is given
# one second less than its share, which it then takes.
given=$(( seconds - 1 ))
jobs=${KELM_FUZZ_JOBS:-$(nproc)}
echo "fuzz: $count targets, ${seconds}s each (budget ${budget}s), $jobs at a time, seed $seed"
cmake --build "$build" -j "$(nproc)" --target $targets
# Every target runs with bounds a real input must stay within: no single allocation above a few
# hundred megabytes (a reader that trusts a size in the file is found at once), the process under
# 2 GB, and no input taking more than 25 seconds.
limits=(-malloc_limit_mb=300 -rss_limit_mb=2048 -timeout=25)

# Formats that inflate (fonts, archives, sprite sets, pictures, SAIL code) get inputs up to 1 MB,
# so that what a size field asks for is reached; the rest keep libFuzzer's own bound.
max_len_for() {
    case "$1" in
        fuzz_dff | fuzz_qvfont2 | fuzz_fst | fuzz_pak | fuzz_qvp_* | fuzz_wav_entry | fuzz_picset \
            | fuzz_gm_read | fuzz_smd_read | fuzz_png_read | fuzz_dds | fuzz_tga \
            | fuzz_image | fuzz_sail_*)
            echo 1048576 ;;
    esac
}

# Faults known and being mended elsewhere: a failure of the kind named, in the target named, is
# reported but does not fail the run. Each entry goes when its fix lands; crashes are never
# tolerated. Kinds: oom (the process outgrew its memory), timeout (one input ran too long).
#   target            kinds        the fault
known_faults=()

# The kind of a failure from libFuzzer's log: oom, malloc (one allocation over the limit),
# timeout, or crash.
failure_kind() {
    if grep -q "ERROR: libFuzzer: out-of-memory (malloc" "$1"; then echo malloc
    elif grep -q "ERROR: libFuzzer: out-of-memory" "$1"; then echo oom
    elif grep -q "ERROR: libFuzzer: timeout" "$1"; then echo timeout
    else echo crash; fi
}

# The known fault a failure of this target and kind is, if any.
known_fault() {
    local entry target kinds
    for entry in "${known_faults[@]}"; do
        read -r target kinds _ <<<"$entry"
        if [ "$target" = "$1" ] && [[ ",$kinds," == *",$2,"* ]]; then
            echo "$entry" | sed 's/^[^ ]* *[^ ]* *//'
            return 0
        fi
    done
    return 1
}

# Where the targets' temporary files go: a folder in memory when there is a writable one.
scratch_parent() {
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then echo /dev/shm; else echo "${TMPDIR:-/tmp}"; fi
}

# Crash and slow inputs go to the build folder, never into the source tree.
artifacts=$build/artifacts
mkdir -p "$artifacts"

# Fuzzes one target for its share; prints its report and fails when it found a fault that is not
# a known one.
fuzz_target() {
    local t=$1 bin corpus log scratch seeds max_len kind found fault
    bin=$(find "$build" -type f -name "$t" -perm -u+x | head -1)
    corpus=$build/fuzz-corpus/$t
    mkdir -p "$corpus"
    log=$(mktemp)
    # In memory where the system has it: the targets that write files (the settings, the
    # registry) wait on each write's sync to disk, and run several times more inputs without.
    scratch=$(mktemp -d -p "$(scratch_parent)")
    # Searched relative to the tree, so that folders above the checkout never match.
    seeds=$(cd "$root" && find . -path './build*' -prune -o -type d -name "${t#fuzz_}" -path '*/fuzz/corpus/*' -print | head -1)
    seeds=${seeds:+$root/${seeds#./}}
    max_len=$(max_len_for "$t")
    echo "fuzz: $t for ${seconds}s"
    local status=0
    # The target's own temporary files go to a folder removed afterwards.
    if ! TMPDIR="$scratch" "$bin" -max_total_time="$given" "${seed_arg[@]}" "${limits[@]}" \
        ${max_len:+-max_len="$max_len"} -artifact_prefix="$artifacts/$t-" -print_final_stats=0 \
        "$corpus" ${seeds:+"$seeds"} >"$log" 2>&1; then
        kind=$(failure_kind "$log")
        tail -40 "$log"
        for found in "$artifacts/$t-"*; do
            [ -f "$found" ] && cp "$found" "$corpus/"
        done
        if fault=$(known_fault "$t" "$kind"); then
            echo "fuzz: $t: $kind of a known fault, not counted: $fault"
        else
            status=1
        fi
    fi
    rm -rf "$log" "$scratch"
    return $status
}

# Each target's report and outcome go to files of their own, read once all have run.
reports=$(mktemp -d)
running=0
for t in $targets; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    (
        status=0
        fuzz_target "$t" >"$reports/$t.log" 2>&1 || status=1
        echo "$status" >"$reports/$t.status"
    ) &
    running=$((running + 1))
done
wait
failed=0
for t in $targets; do
    cat "$reports/$t.log"
    [ "$(cat "$reports/$t.status" 2>/dev/null)" = 0 ] || failed=1
done
rm -rf "$reports"
[ $failed -eq 0 ] && echo "fuzz: all targets ran clean"
exit $failed
