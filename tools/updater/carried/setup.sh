#!/bin/sh
# The installer runner the updater carries in its own file:
#   setup PATCH-PROGRAM -silent -id GAME-FOLDER
# runs the patch program on the game folder and ends with its exit code.
[ $# -eq 4 ] || { echo "usage: setup PATCH-PROGRAM -silent -id GAME-FOLDER" >&2; exit 2; }
chmod +x "$1" || exit 1
exec "$1" "$2" "$3" "$4"
