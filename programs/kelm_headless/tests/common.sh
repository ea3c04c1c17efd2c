# What the runner's tests of one game folder and one order file share: sourced with RUNNER GAME
# ORDERS WORK, it sets $runner, $game, $orders and $work, empties the work folder and enters it,
# and gives fail, which prints its reason and ends the test.
set -u
runner=$1 game=$2 orders=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
fail() { echo "$1"; exit 1; }
