#!/usr/bin/env bash
# The project's C++ sources against .clang-format:
#   scripts/format.sh          reformats every tracked .cpp and .h in place
#   scripts/format.sh --check  changes nothing; lists the files that drift and fails if any do
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-fix}
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
case "$mode" in
    fix)
        clang-format -i "${files[@]}"
        ;;
    --check)
        drift=()
        for f in "${files[@]}"; do
            clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || drift+=("$f")
        done
        if [ ${#drift[@]} -gt 0 ]; then
            printf 'format: %s differs from .clang-format\n' "${drift[@]}" >&2
            echo "format: run scripts/format.sh and commit the result" >&2
            exit 1
        fi
        echo "format: ${#files[@]} files match .clang-format"
        ;;
    *)
        echo "usage: scripts/format.sh [--check]" >&2
        exit 2
        ;;
esac
