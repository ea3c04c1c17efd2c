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
        # Many files go to one clang-format, which takes longer to start than to check a file,
        # and one runs for each core at a time; a batch that drifts is checked again file by
        # file, to name the files.
        check_batch() {
            clang-format --dry-run --Werror "$@" >/dev/null 2>&1 && return 0
            local f
            for f in "$@"; do
                clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || printf '%s\n' "$f"
            done
            return 0
        }
        export -f check_batch
        mapfile -t drift < <(printf '%s\0' "${files[@]}" \
            | xargs -0 -n 64 -P "$(nproc)" bash -c 'check_batch "$@"' check_batch)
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
