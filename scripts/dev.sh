#!/usr/bin/env bash
# Set-up, build and the two everyday jobs of the project:
#   scripts/dev.sh run    installs what is missing, builds, and starts the game on the demo data
#   scripts/dev.sh test   installs what is missing, builds, and runs the whole test suite
#                         (with CI set: also the formatting check, and warnings are errors)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
job=${1:-run}
jobs=$(nproc)

packages=(g++ cmake ninja-build ccache pkg-config googletest libgtest-dev libgmock-dev
          libbenchmark-dev zlib1g-dev liblua5.2-dev libsdl2-dev xvfb xauth xdotool
          clang libclang-rt-14-dev sox libdw-dev libepoxy-dev libgl1-mesa-dri libegl1 libegl-mesa0
          x11-apps python3 libfreetype-dev fonts-dejavu-core libpng-dev libjpeg62-turbo-dev
          clang-format qt6-base-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
    local dir=$1; shift
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# The build must not depend on where the checkout lies: configure a copy of the tree placed
# under folders named like the ones the build filters out, with a blank in the path, build it
# sanitized as CI does, and run a few test programs from it (their sanitizer options carry paths
# into that folder).
check_checkout_location() {
    local tmp
    tmp=$(mktemp -d)
    local copy="$tmp/tests dir/fuzz/kelm"
    mkdir -p "$copy"
    git -C "$root" ls-files -z --cached --others --exclude-standard \
        | (cd "$root" && xargs -0 cp --parents -t "$copy")
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
    # The platform area's test programs: every test in its build folder.
    local tests=(platform_tests platform_qt_tests)
    if CC=clang CXX=clang++ cmake -S "$copy" -B "$copy/build" -G Ninja -DKELM_BENCH=OFF \
            -DKELM_SANITIZE=ON >"$tmp/log" 2>&1 \
        && cmake --build "$copy/build" -j "$jobs" --target "${tests[@]}" >>"$tmp/log" 2>&1 \
        && ctest --test-dir "$copy/build/platform" -j "$jobs" --timeout 300 \
            --output-on-failure >>"$tmp/log" 2>&1; then
        echo "checkout location: a tree under \"tests dir/fuzz\" builds and runs its tests"
        rm -rf "$tmp"
    else
        tail -40 "$tmp/log"
        rm -rf "$tmp"
        echo "checkout location: a tree under \"tests dir/fuzz\" does not build or run its tests" >&2
        return 1
    fi
}

# Fuzzers and tests both run whatever the other found, so one fuzz finding hides no test
# result; the job fails when either failed. The fuzzers run first so that the test summary is
# the last thing printed.
fuzz_and_test() {
    local build=$1 fuzz=0 tests=0
    KELM_FUZZ_SECONDS=${KELM_FUZZ_SECONDS:-10} "$root/scripts/fuzz.sh" "$build" || fuzz=1
    [ $fuzz -eq 0 ] || echo "fuzz: a target failed (see above); the tests run all the same" >&2
    (cd "$build" && ctest -j "$jobs" --output-on-failure --timeout 300) || tests=1
    [ $fuzz -eq 0 ] || echo "fuzz: a target failed (see above the tests)" >&2
    return $((fuzz | tests))
}

install_missing
case "$job" in
    run)
        build "$root/build"
        # The game runs on the archives the build packed into build/game.
        KELM_HOME="$root/build/game" exec "$root/build/programs/kelmfull/kelmfull" "${@:2}"
        ;;
    test)
        # CI holds the project's own code to no warnings at all, and to its formatting.
        werror=()
        if [ -n "${CI:-}" ]; then
            "$root/scripts/format.sh" --check
            werror=(-DKELM_WERROR=ON)
        fi
        check_checkout_location
        # One build serves the tests and the fuzzers: clang with the address and undefined-
        # behaviour sanitizers and the fuzzers' coverage, so every test also runs sanitized and
        # the tree is compiled once.
        CC=clang CXX=clang++ build "$root/build-ci" -DKELM_SANITIZE=ON -DKELM_FUZZ=ON "${werror[@]}"
        fuzz_and_test "$root/build-ci"
        ;;
    *)
        echo "usage: scripts/dev.sh run|test" >&2
        exit 2
        ;;
esac
