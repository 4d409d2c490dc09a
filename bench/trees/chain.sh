#!/usr/bin/env bash
# Deep trees: a chain of LEVELS directories (default 20,000), one small file
# in each, made by handles (make_chain.py). Each pair in one paired run
# (paired.py, in turns, RUNS timed runs each, default 3):
#   - DeleteTree against rm -rf, each on a fresh chain (target <= 3.0);
#   - DirScanner::CountFilesInTree against find | wc -l (target <= 3.0);
#   - CopyTree of a chain of 5,000 and of LEVELS levels, once each, to show
#     how its time grows with the depth.
#
#   bash bench/trees/chain.sh [work directory]    (default /tmp/quorva-bench-chain)
# Put the work directory on the file system to measure (a tmpfs shows the
# work of the calls alone; a disk adds its own waits to both sides).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-/tmp/quorva-bench-chain}
runs=${RUNS:-3}
levels=${LEVELS:-20000}
build=$root/build/bench-trees
out=$root/bench/out/trees

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target tree_bench >/dev/null
bench=$build/tree_bench
mkdir -p "$work" "$out"
rm -rf "$work/chain" "$work/doomed" "$work/short" "$work/copy.out"
python3 "$here/make_chain.py" "$work/chain" "$levels"

# The count must agree with find before it is timed: every level holds one file.
ours=$("$bench" count "$work/chain")
[ "$ours" = "$levels" ] || { echo "count: $ours files, not $levels" >&2; exit 1; }

python3 "$here/paired.py" --runs "$runs" --warmup 0 \
    --prepare "rm -rf '$work/doomed'; python3 '$here/make_chain.py' '$work/doomed' $levels; sync" \
    --json "$out/chain-delete.json" \
    DeleteTree "$bench delete '$work/doomed'" \
    rm "rm -rf '$work/doomed'"
python3 "$here/paired.py" --runs "$runs" --json "$out/chain-count.json" \
    CountFilesInTree "$bench count '$work/chain'" \
    find "find '$work/chain' | wc -l"

# CopyTree takes the chain as far as it copies; the time of 5,000 levels
# against that of the whole chain.
python3 "$here/make_chain.py" "$work/short" 5000
for tree in short chain; do
    rm -rf "$work/copy.out"
    start=$(date +%s.%N)
    "$bench" copy "$work/$tree" "$work/copy.out" || echo "CopyTree of $tree ended with $?"
    end=$(date +%s.%N)
    copied=$(find "$work/copy.out" -type f 2>/dev/null | wc -l)
    echo "CopyTree $tree: $(echo "$end - $start" | bc) s, $copied files copied"
done
rm -rf "$work/copy.out" "$work/short" "$work/doomed"

python3 - "$out" <<'PY'
import json, sys
missed = False
for name, target in (("chain-delete", 3.0), ("chain-count", 3.0)):
    results = json.load(open(f"{sys.argv[1]}/{name}.json"))["results"]
    ratio = results[0]["median"] / results[1]["median"]
    missed |= ratio > target
    print(f"{name}: {results[0]['median']:.3f} s / {results[1]['median']:.3f} s = {ratio:.2f} (target <= {target})")
sys.exit(1 if missed else 0)
PY
