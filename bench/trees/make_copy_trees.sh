#!/usr/bin/env bash
# The two trees the copy pairs of run.sh and versus.sh copy, made once in the
# work directory: 2,000 files of 4 to 400 KiB (20 directories of 100) and
# 100,000 files of 0 to 4 KiB (100 directories of 1,000), random bytes.
#
#   bash bench/trees/make_copy_trees.sh <work directory>
set -euo pipefail
work=${1:?a work directory is needed}
mkdir -p "$work"
if [ ! -f "$work/copy.done" ]; then
    echo "making a tree of 2000 files of 4 to 400 KiB"
    rm -rf "$work/copy"
    RANDOM=4711
    for i in $(seq 0 1999); do
        dir="$work/copy/d$((i / 100))"
        mkdir -p "$dir"
        kib=$((4 + (RANDOM * 32768 + RANDOM) % 397))
        head -c $((kib * 1024)) /dev/urandom >"$dir/f$i.dat"
    done
    touch "$work/copy.done"
fi
if [ ! -f "$work/small.done" ]; then
    echo "making a tree of 100000 files of 0 to 4 KiB"
    rm -rf "$work/small"
    python3 - "$work/small" <<'PY'
import os, random, sys
random.seed(100000)
for d in range(100):
    directory = os.path.join(sys.argv[1], f"d{d}")
    os.makedirs(directory)
    for f in range(1000):
        with open(os.path.join(directory, f"f{f}.dat"), "wb") as file:
            file.write(os.urandom(random.randint(0, 4096)))
PY
    touch "$work/small.done"
fi
