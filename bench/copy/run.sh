#!/usr/bin/env bash
# CopyFileKeepTimes against cp --preserve=mode,timestamps, paired in one
# hyperfine run per input: a 1 GiB file, and a tree of 2,000 files of 4 to
# 400 KiB copied file by file. Prints the median ratios (ours / cp); the
# targets are at most 1.5 for the big file and 1.3 for the tree.
#
#   bash bench/copy/run.sh [work directory]   (default bench/out/copy)
# RUNS=n sets the timed runs per command (default 10).
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-$root/bench/out/copy}
runs=${RUNS:-10}
build=$root/build/bench-copy

command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target copy_bench >/dev/null
bench=$build/copy_bench

mkdir -p "$work"
if [ ! -f "$work/big.bin" ]; then
    echo "making a 1 GiB file of random bytes"
    head -c 1073741824 /dev/urandom >"$work/big.bin"
fi
if [ ! -f "$work/tree.done" ]; then
    echo "making a tree of 2000 files of 4 to 400 KiB"
    rm -rf "$work/tree"
    RANDOM=4711
    for i in $(seq 0 1999); do
        dir="$work/tree/d$((i / 100))"
        mkdir -p "$dir"
        kib=$((4 + (RANDOM * 32768 + RANDOM) % 397))
        head -c $((kib * 1024)) /dev/urandom >"$dir/f$i.dat"
    done
    touch "$work/tree.done"
fi

ratio() {
    python3 - "$1" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
ours, cp = results[0]["median"], results[1]["median"]
print(f"{ours:.3f} s / {cp:.3f} s = {ours / cp:.2f}")
PY
}

hyperfine --warmup 1 --runs "$runs" --prepare "rm -rf '$work/big.copy'; sync" \
    --export-json "$work/big.json" \
    -n CopyFileKeepTimes "$bench file '$work/big.bin' '$work/big.copy'" \
    -n cp "cp --preserve=mode,timestamps '$work/big.bin' '$work/big.copy'"
hyperfine --warmup 1 --runs "$runs" --prepare "rm -rf '$work/tree.copy'; sync" \
    --export-json "$work/tree.json" \
    -n CopyFileKeepTimes "$bench tree '$work/tree' '$work/tree.copy'" \
    -n cp "cp -r --preserve=mode,timestamps '$work/tree' '$work/tree.copy'"
rm -rf "$work/big.copy" "$work/tree.copy"

echo "median ratio, 1 GiB file (target <= 1.5): $(ratio "$work/big.json")"
echo "median ratio, 2000-file tree (target <= 1.3): $(ratio "$work/tree.json")"
