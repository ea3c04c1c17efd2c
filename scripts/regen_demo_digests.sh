#!/bin/sh
# Rewrites the golden digests of the demo mission (programs/kelm_headless/tests/
# demo_2000_ticks.digests) from a build, for when a change of the simulation is meant. Review
# the difference before committing it.
#   scripts/regen_demo_digests.sh [build folder, default build]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target kelm_headless kelm_data
"$build/programs/kelm_headless/kelm_headless" demo --game "$build/game" --ticks 2000 \
    --orders "$root/programs/kelm_headless/tests/demo_orders.txt" \
    > "$root/programs/kelm_headless/tests/demo_2000_ticks.digests"
echo "wrote programs/kelm_headless/tests/demo_2000_ticks.digests"
