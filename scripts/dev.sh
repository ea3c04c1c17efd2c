#!/usr/bin/env bash
# Set-up, build and the two everyday jobs of the project:
#   scripts/dev.sh run    installs what is missing, builds the programs and the demo data (not
#                         the tests nor the benchmarks), and starts the game on the demo data
#   scripts/dev.sh editor installs what is missing, builds, and starts the editor on the demo data
#   scripts/dev.sh pakbrowse  installs what is missing, builds, and starts the archive browser
#                         on the demo data's base archive (or on the archive given)
#   scripts/dev.sh shadowbake installs what is missing, builds, and starts the shadow caster on
#                         the demo data's sprite sets (its output lands in their "output/")
#   scripts/dev.sh spriteview installs what is missing, builds, and starts the sprite viewer on a
#                         demo sprite set (or on the sprite set file given)
#   scripts/dev.sh spritesmith installs what is missing, builds, and starts the sprite editor
#                         (its open window starts in the demo sprite sets; or on the file given)
#   scripts/dev.sh gsecmake installs what is missing, builds, and starts the ground sector tool in
#                         the demo game folder (File, Create GBI makes a ground sector file of a
#                         picture such as data/missions/demo/ground.png)
#   scripts/dev.sh bldedit installs what is missing, builds, and starts the building graphics
#                         editor in the demo game folder (choose the demo mod; an argument u, a,
#                         r or 1 is passed on)
#   scripts/dev.sh rockedit installs what is missing, builds, and starts the stone editor in the
#                         demo game folder (its "save" writes data/gameinit/env_shapes.txt there)
#   scripts/dev.sh luaconsole installs what is missing, builds the game with the Lua developer
#                         window (kelm_luaconsole) and the demo data only, and starts it
#   scripts/dev.sh server installs what is missing, builds, and starts the dedicated server
#                         (kelmded_headless) on the demo data
#   scripts/dev.sh launcher installs what is missing, builds, and starts the launcher (kguiapp
#                         under the launcher's name, with libKelm.so) in the game folder
#   scripts/dev.sh update installs what is missing, builds, and starts the updater (kelmupdate)
#                         in the game folder, on the update service its kelmupdate.ini names
#   scripts/dev.sh dedman installs what is missing, builds, and starts the dedicated server
#                         manager (kelmdedman) on the game folder's servers
#   scripts/dev.sh shop   installs what is missing, builds, and starts the workshop uploader
#                         (kelmshop) on the game folder's mods
#   scripts/dev.sh test   installs what is missing, builds, and runs the whole test suite
#                         (with CI set: also the formatting check, and warnings are errors)
#                         and the extra runs: clang-tidy over the changed sources, the tests
#                         the sanitized build skips in a g++ Release build, and the threaded
#                         areas' tests under ThreadSanitizer
# KELM_JOBS sets how many compiles and tests run at a time (default: one for each core), for a
# machine that others share; the test job runs one test more than that at a time (KELM_TEST_JOBS).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
job=${1:-run}
jobs=${KELM_JOBS:-$(nproc)}
# One compiler cache for every build folder and checkout: paths inside the tree are hashed
# relative to the build folder, so a fresh clone reuses what an earlier checkout compiled.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

packages=(g++ cmake ninja-build ccache pkg-config googletest libgtest-dev libgmock-dev
          libbenchmark-dev zlib1g-dev liblua5.2-dev libsdl2-dev xvfb xauth xdotool
          clang libclang-rt-14-dev lld sox libdw-dev libepoxy-dev libgl1-mesa-dri libegl1 libegl-mesa0
          x11-apps python3 libfreetype-dev fonts-dejavu-core libpng-dev libjpeg62-turbo-dev
          clang-format clang-tidy qt6-base-dev libqscintilla2-qt6-dev
          libopenal-dev libvorbis-dev vorbis-tools espeak-ng
          libcurl4-openssl-dev libssl-dev libminiupnpc-dev miniupnpd nftables openssl
          libtheora-dev libogg-dev libavformat-dev libavcodec-dev libswscale-dev ffmpeg
          iproute2 libbullet-dev ngircd)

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
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# The programs a player and a modder use and the demo data they run on; the test programs and
# the benchmarks are left to the test job, which builds everything.
game_targets=(kelmfull kelm_debug kelm_headless kelmed kelmded_headless kelmded_console pakbrowse
              qvppak qvpdll_host kelm_sail_tool kelm_data shadowbake spriteview spritesmith gsecmake
              bldedit rockedit kguiapp kelmlib kelm_launcher kelmupdate kelmdedman kelmshop)

build_game() {
    local dir=$1
    cmake -S "$root" -B "$dir" -G Ninja >/dev/null
    cmake --build "$dir" -j "$jobs" --target "${game_targets[@]}"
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
    # The platform area's test programs: every test in its build folder.
    local tests=(platform_tests platform_qt_tests platform_display_tests platform_media_tests)
    if CC=clang CXX=clang++ cmake -S "$copy" -B "$copy/build" -G Ninja -DKELM_BENCH=OFF \
            -DKELM_SANITIZE=ON -DKELM_UNITY_BUILD=ON >"$tmp/log" 2>&1 \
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

# Runs one stage of the test job and prints its wall time and the processor time its processes
# took (user, system), by which CI's time on a machine of two cores is judged.
stage() {
    local name=$1
    shift
    local TIMEFORMAT="stage $name: %R s wall, %U s user, %S s system"
    time "$@"
}

# The fuzzers run alone, since each takes a core for its fixed share of the budget; then the tests
# and the checks that compile again (ThreadSanitizer, g++, clang-tidy) run side by side: the
# tests that play the game wait on its clock, its windows and sockets and leave the cores idle
# part of the time, which the compiles take up. The checks' compiles run at a lower priority than
# every test (theirs and the sanitized build's), so that a test that waits for the game's picture
# or a log line waits no longer than it would alone. ThreadSanitizer's go first: its network
# tests wait on sockets too, and the compiles that follow keep the cores busy to the end. The
# checks' output goes to a file, printed whole once both are done, and then the tests' summary
# again. No finding hides another: every part runs whatever the others found, and the job fails
# when one failed. The tests run one more at a time than there are jobs (KELM_TEST_JOBS): more
# would stretch each test's wall time, and with it what its waiting game spends, while the
# compiles take up what the tests leave idle.
fuzz_tests_and_checks() {
    local build=$1 fuzz=0 failed_tests=0 checks=0 log="$1/checks.log" tests_log="$1/tests.log" pid
    KELM_FUZZ_BUDGET=${KELM_FUZZ_BUDGET:-300} KELM_FUZZ_JOBS=${KELM_FUZZ_JOBS:-$jobs} \
        stage fuzz "$root/scripts/fuzz.sh" "$build" || fuzz=1
    [ $fuzz -eq 0 ] || echo "fuzz: a target failed (see above); the tests run all the same" >&2
    local test_jobs=${KELM_TEST_JOBS:-$((jobs + 1))}
    echo "ThreadSanitizer, g++ and clang-tidy run beside the tests; their output follows the tests'"
    (compile=(nice -n 10); checks) >"$log" 2>&1 &
    pid=$!
    stage tests ctest --test-dir "$build" -j "$test_jobs" --output-on-failure --timeout 300 \
        2>&1 | tee "$tests_log" || failed_tests=1
    wait $pid || checks=1
    echo "---- ThreadSanitizer, g++ and clang-tidy (run beside the tests) ----"
    cat "$log"
    echo "---- the tests' summary ----"
    sed -n '/tests passed, .* tests failed out of/,$p' "$tests_log"
    [ $fuzz -eq 0 ] || echo "fuzz: a target failed (see above the tests)" >&2
    [ $checks -eq 0 ] || echo "checks: ThreadSanitizer, g++ or clang-tidy failed (see above)" >&2
    return $((fuzz | failed_tests | checks))
}

# The checks that compile the tree again, each whatever the others found: true when all passed.
# Their compiles run under the command in the array compile (none by default).
compile=()
checks() {
    local failed=0
    stage thread-sanitizer thread_tests || failed=1
    stage g++ release_tests || failed=1
    stage clang-tidy tidy_changed || failed=1
    return $failed
}

# The whole tree through g++ as well, with warnings as errors under CI, so that neither
# compiler's warnings slip in. The warnings are its front end's: the two programs that hold the
# tests the sanitized build skips (those that limit the address space, which the sanitizers need
# more of) are compiled unoptimised and without debug information, linked and run; every other
# source only goes through the front end (scripts/front_end_check.py), which makes no object code
# and costs a third less. The few warnings g++ gives only while making code (an unused static
# function, a missing return) are clang's front end's too, and the sanitized build reports them.
# The sources go in the clang builds' batches, which keep -Wshadow here: a name that hides another
# is found within a source and across its batch. The benchmarks (which no other stage builds) go
# through the front end too. A batch hands each source what the sources before it include, so the
# sources a change touches go through the front end once more, each alone and as written: one
# that misses an include fails here, whatever its batch.
release_tests() {
    local dir="$root/build-gcc" failed=0
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0" \
        -DKELM_BENCH=ON -DKELM_UNITY_BUILD=ON "${werror[@]}" >/dev/null || return 1
    local programs=(core_archive_tests tools_archive_tests)
    "${compile[@]}" ninja -C "$dir" -j "$jobs" "${programs[@]}" || failed=1
    "${compile[@]}" python3 "$root/scripts/front_end_check.py" "$dir" "$jobs" "${programs[@]}" || failed=1
    touched_sources >"$dir/touched_sources.txt" || failed=1
    "${compile[@]}" python3 "$root/scripts/front_end_check.py" --as-written "$dir/touched_sources.txt" "$dir" \
        "$jobs" || failed=1
    local program
    for program in core/core_archive_tests tools/archive/tools_archive_tests; do
        KELM_NO_DIALOGS=1 "$dir/$program" --gtest_brief=1 || failed=1
    done
    return $failed
}

# The C++ sources a change touches, one a line: those it added or changed, then those that
# include a header it added or changed (by its path from the source root). On a branch: the
# change since it left main (KELM_TIDY_BASE names another branch, as for clang-tidy). On main
# itself, as in CI's clone: the newest commits' changes, newest first (a merge with all it
# brought). At most KELM_TOUCHED_FILES sources (default 48).
touched_sources() {
    local base head most=${KELM_TOUCHED_FILES:-48}
    head=$(git -C "$root" rev-parse HEAD)
    base=$(git -C "$root" merge-base HEAD "${KELM_TIDY_BASE:-main}" 2>/dev/null) || base=""
    changed_files() {
        if [ -n "$base" ] && [ "$base" != "$head" ]; then
            git -C "$root" diff --name-only --diff-filter=AM "$base" -- '*.cpp' '*.h'
        else
            git -C "$root" diff --name-only --diff-filter=AM HEAD -- '*.cpp' '*.h'
            git -C "$root" rev-list --first-parent -n 500 HEAD | while read -r commit; do
                git -C "$root" diff-tree --no-commit-id --name-only -r --root -m \
                    --first-parent --diff-filter=AM "$commit" -- '*.cpp' '*.h'
            done
        fi
    }
    local changed=() sources=() headers=() file
    mapfile -t changed < <(changed_files | awk '!seen[$0]++')
    for file in "${changed[@]}"; do
        [ -f "$root/$file" ] || continue
        case "$file" in
            *.cpp) sources+=("$file") ;;
            *.h) headers+=(-e "#include \"$file\"") ;;
        esac
    done
    # The includers of the newest headers, in one search.
    if [ ${#sources[@]} -lt "$most" ] && [ ${#headers[@]} -gt 0 ]; then
        mapfile -t -O "${#sources[@]}" sources < <(git -C "$root" grep -lF \
            "${headers[@]:0:$((2 * most))}" -- '*.cpp')
    fi
    [ ${#sources[@]} -eq 0 ] && return 0
    mapfile -t sources < <(printf '%s\n' "${sources[@]}" | awk '!seen[$0]++')
    printf '%s\n' "${sources[@]:0:$most}"
}

# The threaded areas' tests under ThreadSanitizer: the sound mixer thread, the archives' loader,
# the packer's workers, the archive browser's worker and the network's socket threads (hosts and
# clients over loopback), and the editor's blur workers. scripts/tsan.supp holds the one report
# the tool gets wrong. Their suites run through CTest, as the sanitized build's do, KELM_JOBS at
# a time: the network's spend most of their time waiting on loopback sockets and timeouts.
thread_tests() {
    local dir="$root/build-tsan"
    # The network's tests read the game folder the sanitized build made. No precompiled headers:
    # the libraries these programs link make few batches each, and a target's header, which its
    # batches wait for, costs more than it saves them (the build takes a sixth to a third more
    # processor time with them).
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DKELM_TSAN=ON -DKELM_BENCH=OFF \
        -DKELM_UNITY_BUILD=ON "-DKELM_PREBUILT_GAME_DIR=$root/build-ci/game" \
        -DKELM_PRECOMPILED_STANDARD_HEADERS=OFF -DKELM_PRECOMPILED_TEST_HEADERS=OFF "${werror[@]}" \
        >/dev/null || return 1
    local programs=(core_sound_tests core_archive_tests tools_archive_tests tools_pakbrowse_tests
                    net_tests editor_blur_tests)
    "${compile[@]}" cmake --build "$dir" -j "$jobs" --target "${programs[@]}" || return 1
    local pattern
    pattern=$(IFS='|'; echo "^(${programs[*]})\\.")
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp" \
        ctest --test-dir "$dir" -R "$pattern" -j "$jobs" --timeout 300 --no-tests=error \
        --output-on-failure
}

# clang-tidy with the checks of .clang-tidy over the sources a change touches. On a branch: those
# that differ from where it left main (KELM_TIDY_BASE names another branch). On main itself, as
# in CI's clone: those the newest commits changed, newest first (a merge with all it brought),
# up to KELM_TIDY_FILES sources (default 48, about four minutes on two cores), so that what just
# landed is checked within CI's time. KELM_TIDY_ALL=1 checks every source. Only sources that
# build-ci compiles are checked (not the benchmarks nor the fuzz targets), each on its own, with
# the commands of a configuration of build-ci's that compiles its sources one by one and without
# precompiled headers (configured only, in build-ci/tidy): so a changed source that misses an
# include fails here, whatever the batch it is compiled in.
tidy_changed() {
    local base head files=() most=${KELM_TIDY_FILES:-48} compiled database="$root/build-ci/tidy"
    CC=clang CXX=clang++ cmake -S "$root" -B "$database" -G Ninja -DKELM_SANITIZE=ON -DKELM_FUZZ=ON \
        -DKELM_BENCH=OFF -DKELM_UNITY_BUILD=OFF -DKELM_PRECOMPILED_TEST_HEADERS=OFF "${werror[@]}" \
        >/dev/null || return 1
    compiled=$(grep -o '"file": *"[^"]*"' "$database/compile_commands.json" \
               | sed 's/^"file": *"//; s/"$//; s|^'"$root"'/||')
    # The candidates, one a line, that exist, are compiled and are neither benchmark nor fuzz code.
    checkable() {
        grep -v '^bench/\|/fuzz/' | awk '!seen[$0]++' | while IFS= read -r f; do
            [ -f "$root/$f" ] && grep -qxF "$f" <<<"$compiled" && printf '%s\n' "$f"
        done
    }
    if [ -n "${KELM_TIDY_ALL:-}" ]; then
        mapfile -t files < <(git -C "$root" ls-files '*.cpp' | checkable)
    else
        head=$(git -C "$root" rev-parse HEAD)
        base=$(git -C "$root" merge-base HEAD "${KELM_TIDY_BASE:-main}" 2>/dev/null) || base=""
        if [ -n "$base" ] && [ "$base" != "$head" ]; then
            mapfile -t files < <(git -C "$root" diff --name-only --diff-filter=AM "$base" -- '*.cpp' \
                                 | checkable)
        else
            mapfile -t files < <({
                git -C "$root" diff --name-only --diff-filter=AM HEAD -- '*.cpp'
                git -C "$root" rev-list --first-parent -n 500 HEAD | while read -r commit; do
                    git -C "$root" diff-tree --no-commit-id --name-only -r --root -m \
                        --first-parent --diff-filter=AM "$commit" -- '*.cpp'
                done
            } | checkable | head -n "$most")
        fi
    fi
    if [ ${#files[@]} -eq 0 ]; then
        echo "clang-tidy: no changed sources"
        return 0
    fi
    echo "clang-tidy: ${#files[@]} sources"
    # One source a run: a source takes from one to twenty seconds and a run starts in a tenth of
    # one, so the cores finish together instead of one waiting on the last group of eight.
    (cd "$root" && printf '%s\0' "${files[@]}" \
        | "${compile[@]}" xargs -0 -n 1 -P "$jobs" clang-tidy -p "$database" --quiet 2>/dev/null)
}

install_missing
case "$job" in
    run)
        build_game "$root/build"
        # The game runs on the archives the build packed into build/game.
        KELM_HOME="$root/build/game" exec "$root/build/programs/kelmfull/kelmfull" "${@:2}"
        ;;
    editor)
        build_game "$root/build"
        KELM_HOME="$root/build/game" exec "$root/build/programs/kelmed/kelmed" "${@:2}"
        ;;
    pakbrowse)
        build_game "$root/build"
        exec "$root/build/programs/pakbrowse/pakbrowse" "${2:-$root/build/game/Data1.qvp}"
        ;;
    shadowbake)
        build_game "$root/build"
        # The demo sprite sets are built as loose files; the caster takes their folder as its own.
        KELM_HOME="$root/build/data/sprites" exec "$root/build/programs/shadowbake/shadowbake" "${@:2}"
        ;;
    spriteview)
        build_game "$root/build"
        exec "$root/build/programs/spriteview/spriteview" \
            "${2:-$root/build/data/sprites/people/apeman.gmz}"
        ;;
    spritesmith)
        build_game "$root/build"
        # The editor keeps its recent files and its last folder in a folder of its own.
        home="$root/build/spritesmith"
        mkdir -p "$home"
        [ -f "$home/opendialog.ini" ] ||
            printf '[Main]\nDirectory=%s/\n' "$root/build/data/sprites" >"$home/opendialog.ini"
        KELM_HOME="$home" exec "$root/build/programs/spritesmith/spritesmith" "${@:2}"
        ;;
    gsecmake)
        build_game "$root/build"
        KELM_HOME="$root/build/game" exec "$root/build/programs/gsecmake/gsecmake" "${@:2}"
        ;;
    bldedit)
        build_game "$root/build"
        KELM_HOME="$root/build/game" exec "$root/build/programs/bldedit/bldedit" "${@:2}"
        ;;
    rockedit)
        build_game "$root/build"
        KELM_HOME="$root/build/game" exec "$root/build/programs/rockedit/rockedit" "${@:2}"
        ;;
    luaconsole)
        # Only the program and the demo data it runs on.
        export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kelmfront-ccache}
        cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
        cmake --build "$root/build" -j "$jobs" --target kelm_luaconsole kelm_data
        KELM_HOME="$root/build/game" exec "$root/build/programs/kelm_luaconsole/kelm_luaconsole" "${@:2}"
        ;;
    server)
        build_game "$root/build"
        KELM_HOME="$root/build/game" exec "$root/build/programs/kelmded_headless/kelmded_headless" "${@:2}"
        ;;
    launcher)
        build_game "$root/build"
        # The launcher lies in the game folder beside the programs it starts.
        KELM_HOME="$root/build/game" exec "$root/build/game/kelm" "${@:2}"
        ;;
    update)
        build_game "$root/build"
        # The updater works on the game folder it lies in.
        KELM_HOME="$root/build/game" exec "$root/build/game/kelmupdate" "${@:2}"
        ;;
    dedman)
        build_game "$root/build"
        # The manager starts the dedicated servers of the game folder it is given.
        KELM_HOME="$root/build/game" exec "$root/build/programs/kelmdedman/kelmdedman" "${@:2}"
        ;;
    shop)
        build_game "$root/build"
        # The uploader publishes the mods of the game folder it is given.
        KELM_HOME="$root/build/game" exec "$root/build/game/kelmshop" "${@:2}"
        ;;
    test)
        # CI holds the project's own code to no warnings at all, and to its formatting.
        werror=()
        if [ -n "${CI:-}" ]; then
            stage format "$root/scripts/format.sh" --check
            werror=(-DKELM_WERROR=ON)
        fi
        stage checkout-location check_checkout_location
        # One build serves the tests and the fuzzers: clang with the address and undefined-
        # behaviour sanitizers and the fuzzers' coverage, so every test also runs sanitized and
        # the tree is compiled once, in batches of sources (KELM_UNITY_BUILD). No stage runs the
        # benchmarks; the g++ pass checks that they compile.
        CC=clang CXX=clang++ stage sanitized-build build "$root/build-ci" -DKELM_SANITIZE=ON \
            -DKELM_FUZZ=ON -DKELM_BENCH=OFF -DKELM_UNITY_BUILD=ON "${werror[@]}"
        fuzz_tests_and_checks "$root/build-ci"
        ;;
    *)
        echo "usage: scripts/dev.sh run|editor|pakbrowse|shadowbake|spriteview|spritesmith|gsecmake|bldedit|rockedit|luaconsole|server|launcher|update|dedman|test" >&2
        exit 2
        ;;
esac
