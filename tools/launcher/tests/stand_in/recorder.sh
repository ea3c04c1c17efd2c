#!/bin/sh
# A stand-in for a program the launcher starts: it writes its arguments, one a line, beside it.
for a in "$@"; do printf '%s\n' "$a"; done > "$0.args"
