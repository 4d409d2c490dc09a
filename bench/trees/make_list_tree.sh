#!/usr/bin/env bash
# The tree the listing pair of run.sh and versus.sh lists, made once in the
# work directory: 1,900 files of 0 to 64 KiB (19 directories of 100, sparse).
#
#   bash bench/trees/make_list_tree.sh <work directory>
set -euo pipefail
work=${1:?a work directory is needed}
mkdir -p "$work"
if [ ! -f "$work/list.done" ]; then
    echo "making a tree of 1900 files"
    rm -rf "$work/list"
    python3 - "$work/list" <<'PY'
import os, random, sys
random.seed(1900)
for d in range(19):
    directory = os.path.join(sys.argv[1], f"d{d}")
    os.makedirs(directory)
    for f in range(100):
        with open(os.path.join(directory, f"f{f}.dat"), "wb") as file:
            file.truncate(random.randint(0, 64 * 1024))
PY
    touch "$work/list.done"
fi
