#!/usr/bin/env bash
# The launcher started with "-launch" and an argument for the game, without the Steam wrapper:
# it starts the full game at once with the argument, shows no screen of its own and ends.
# Arguments: the game folder the build made (with the launcher in it).
. "$(dirname "$0")/common.sh"
launch_skip_in_x
