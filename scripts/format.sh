#!/usr/bin/env bash
# Formats the C++ sources of the tree (lib, tool, tests, bench, fuzz) with
# .clang-format.
#
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing; names every file that the
#                               format would change and exits non-zero
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

formatter=$(command -v clang-format-14 || command -v clang-format) || { echo "format: no clang-format"; exit 1; }
mapfile -t files < <(git ls-files 'lib/*.h' 'lib/*.cpp' 'tool/*.h' 'tool/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')

if [ "${1:-}" = --check ]; then
    unformatted=0
    for file in "${files[@]}"; do
        if ! "$formatter" --style=file "$file" | cmp -s - "$file"; then
            echo "format: $file"
            unformatted=$((unformatted + 1))
        fi
    done
    echo "format: $unformatted of ${#files[@]} files differ from .clang-format"
    [ $unformatted -eq 0 ]
else
    "$formatter" -i --style=file "${files[@]}"
fi
