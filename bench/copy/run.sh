#!/usr/bin/env bash
# CopyFileKeepTimes against cp --preserve=mode,timestamps, in paired rounds
# per input: a 1 GiB file, and a tree of 2,000 files of 4 to 400 KiB copied
# file by file. Prints the median of the rounds' ratios (ours / cp) and their
# spread; the targets are at most 1.05 for the big file and 1.15 for the
# tree. Ends with 1 when a target is missed.
#
#   bash bench/copy/run.sh [work directory]   (default bench/out/copy)
# RUNS=n sets the timed runs per command and round (default 5), ROUNDS=n
# the rounds (default 5).
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-$root/bench/out/copy}
runs=${RUNS:-5}
build=$root/build/bench-copy

command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 1; }
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target copy_bench >/dev/null
bench=$build/copy_bench

mkdir -p "$work"
if [ ! -f "$work/big.bin" ]; then
    echo "making a 1 GiB file of random bytes"
    head -c 1073741824 /dev/urandom >"$work/big.bin"
fi
# The 2,000-file tree is the tree copies' own (bench/trees).
bash "$root/bench/trees/make_copy_trees.sh" "$work" copy

# ROUNDS paired runs per input (default 5), ours and cp in turns
# (bench/trees/paired.py): the median of the rounds' ratios counts, and
# their spread is printed beside it.
rounds=${ROUNDS:-5}
paired=$root/bench/trees/paired.py
for round in $(seq 1 "$rounds"); do
    python3 "$paired" --runs "$runs" --prepare "rm -rf '$work/big.copy'; sync" --json "$work/big-$round.json" \
        CopyFileKeepTimes "$bench file '$work/big.bin' '$work/big.copy'" \
        cp "cp --preserve=mode,timestamps '$work/big.bin' '$work/big.copy'"
    python3 "$paired" --runs "$runs" --prepare "rm -rf '$work/tree.copy'; sync" --json "$work/tree-$round.json" \
        CopyFileKeepTimes "$bench tree '$work/copy' '$work/tree.copy'" \
        cp "cp -r --preserve=mode,timestamps '$work/copy' '$work/tree.copy'"
done
rm -rf "$work/big.copy" "$work/tree.copy"

python3 - "$work" "$rounds" "$root/bench/trees" <<'PY'
import sys
work, rounds = sys.argv[1], int(sys.argv[2])
sys.path.insert(0, sys.argv[3])
from median_round import median_round
missed = False
for name, label, target in (("big", "1 GiB file", 1.05), ("tree", "2000 files one by one", 1.15)):
    ratio, ours, cp, ratios = median_round(f"{work}/{name}-{n}.json" for n in range(1, rounds + 1))
    missed |= ratio > target
    print(f"{label}: {ours:.3f} s / {cp:.3f} s = {ratio:.2f}, rounds {ratios[0]:.2f} to {ratios[-1]:.2f} "
          f"(target <= {target})")
sys.exit(1 if missed else 0)
PY
