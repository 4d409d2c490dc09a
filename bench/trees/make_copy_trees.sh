#!/usr/bin/env bash
# The trees the copy and listing pairs of run.sh and versus.sh take, made
# once in the work directory: 2,000 files of 4 to 400 KiB (20 directories of
# 100, random bytes), 100,000 files of 0 to 4 KiB (100 directories of 1,000,
# random bytes) and 1,900 files of 0 to 64 KiB (19 directories of 100,
# sparse).
#
#   bash bench/trees/make_copy_trees.sh <work directory> [copy|small|list]...
# (the trees named, by default all three)
set -euo pipefail
work=${1:?a work directory is needed}
shift
wanted=" ${*:-copy small list} "
mkdir -p "$work"
if [[ $wanted == *" copy "* && ! -f "$work/copy.done" ]]; then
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
# name directories files-per-directory largest-size how (bytes or sparse)
python_tree() {
    [[ $wanted == *" $1 "* && ! -f "$work/$1.done" ]] || return 0
    echo "making a tree of $(($2 * $3)) files of 0 to $4 bytes"
    rm -rf "${work:?}/$1"
    python3 - "$work/$1" "$2" "$3" "$4" "$5" <<'PY'
import os, random, sys
top, directories, files, largest, how = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
random.seed(directories * files)
for d in range(directories):
    directory = os.path.join(top, f"d{d}")
    os.makedirs(directory)
    for f in range(files):
        with open(os.path.join(directory, f"f{f}.dat"), "wb") as file:
            if how == "bytes":
                file.write(os.urandom(random.randint(0, largest)))
            else:
                file.truncate(random.randint(0, largest))
PY
    touch "$work/$1.done"
}
python_tree small 100 1000 4096 bytes
python_tree list 19 100 65536 sparse
