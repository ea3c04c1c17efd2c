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
# under folders named like the ones the build filters out, with a blank in the path, and build
# one area library whose sources pass through that filter.
check_checkout_location() {
    local tmp
    tmp=$(mktemp -d)
    local copy="$tmp/tests dir/fuzz/kelm"
    mkdir -p "$copy"
    git -C "$root" ls-files -z --cached --others --exclude-standard \
        | (cd "$root" && xargs -0 cp --parents -t "$copy")
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
    if cmake -S "$copy" -B "$copy/build" -G Ninja -DKELM_BENCH=OFF >"$tmp/log" 2>&1 \
        && cmake --build "$copy/build" -j "$jobs" --target kelm_platform >>"$tmp/log" 2>&1; then
        echo "checkout location: a tree under \"tests dir/fuzz\" configures and builds"
        rm -rf "$tmp"
    else
        tail -40 "$tmp/log"
        rm -rf "$tmp"
        echo "checkout location: a tree under \"tests dir/fuzz\" does not build" >&2
        return 1
    fi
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
        # The fuzzers run first so that the test summary is the last thing printed.
        KELM_FUZZ_SECONDS=${KELM_FUZZ_SECONDS:-10} "$root/scripts/fuzz.sh" "$root/build-ci"
        (cd "$root/build-ci" && ctest -j "$jobs" --output-on-failure --timeout 300)
        ;;
    *)
        echo "usage: scripts/dev.sh run|test" >&2
        exit 2
        ;;
esac
