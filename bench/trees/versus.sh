#!/usr/bin/env bash
# The tree copies of this checkout against those of an older revision, paired
# in one run: tree_bench copy of the 2,000-file tree and of the 100,000-file
# tree (make_copy_trees.sh), new and old in turns (paired.py), ROUNDS rounds
# (default 3), the median of the rounds' ratios (new / old) with their
# spread. Target: at most 1.05 each. Ends with 1 when a target is missed.
#
#   bash bench/trees/versus.sh <old revision> [work directory]   (default /tmp/quorva-bench-trees)
# RUNS=n sets the timed runs per command and round (default 10).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
revision=${1:?an older revision is needed}
work=${2:-/tmp/quorva-bench-trees}
runs=${RUNS:-10}
rounds=${ROUNDS:-3}
out=$root/bench/out/trees-versus
old=$root/build/bench-trees-old

bash "$here/make_copy_trees.sh" "$work"
cmake -S "$here" -B "$root/build/bench-trees" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/bench-trees" -j2 --target tree_bench >/dev/null
# The old revision's sources, exported beside the build (never a work tree).
rm -rf "$old" && mkdir -p "$old/source"
git -C "$root" archive "$revision" | tar -x -C "$old/source"
cmake -S "$old/source/bench/trees" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$old/build" -j2 --target tree_bench >/dev/null
new=$root/build/bench-trees/tree_bench
before=$old/build/tree_bench
mkdir -p "$out"

# Both builds' copies must be whole before they are timed.
for program in "$new" "$before"; do
    for tree in copy small; do
        rm -rf "$work/check.out"
        "$program" copy "$work/$tree" "$work/check.out"
        diff -r "$work/$tree" "$work/check.out" >/dev/null || { echo "$program: copy of $tree is not whole" >&2; exit 1; }
    done
done
rm -rf "$work/check.out"

for round in $(seq 1 "$rounds"); do
    for tree in copy small; do
        python3 "$here/paired.py" --runs "$runs" --prepare "rm -rf '$work/$tree.out'; sync" \
            --json "$out/$tree-$round.json" \
            new "$new copy '$work/$tree' '$work/$tree.out'" \
            old "$before copy '$work/$tree' '$work/$tree.out'"
        rm -rf "$work/$tree.out"
    done
done

python3 - "$out" "$rounds" "$revision" <<'PY'
import json, sys
out, rounds, revision = sys.argv[1], int(sys.argv[2]), sys.argv[3]
missed = False
for tree, label in (("copy", "2,000 files of 4 to 400 KiB"), ("small", "100,000 files of 0 to 4 KiB")):
    pairs = []
    for n in range(1, rounds + 1):
        results = json.load(open(f"{out}/{tree}-{n}.json"))["results"]
        pairs.append((results[0]["median"] / results[1]["median"], results[0]["median"], results[1]["median"]))
    pairs.sort()
    ratio, new, old = pairs[len(pairs) // 2]
    missed |= ratio > 1.05
    print(f"CopyTree {label}: new {new:.3f} s / {revision} {old:.3f} s = {ratio:.2f}, "
          f"rounds {pairs[0][0]:.2f} to {pairs[-1][0]:.2f} (target <= 1.05)")
sys.exit(1 if missed else 0)
PY
