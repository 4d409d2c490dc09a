#!/usr/bin/env bash
# The directory-tree operations against their peer tools, each pair timed in
# one paired run (Linux build, warm cache; the copies and the delete in turns
# by paired.py, the listings by hyperfine):
#   - CopyTree of 2,000 files of 4 to 400 KiB (20 directories of 100) against
#     cp -r --preserve=mode,timestamps (target: median ratio <= 1.0);
#   - CopyTree of 100,000 files of 0 to 4 KiB (100 directories of 1,000)
#     against the same cp (target <= 1.0), every file copied;
#   - DeleteTree of that tree against rm -rf, each after the same cp -r and
#     sync (target <= 1.0);
#   - ListFilesRecursive of 1,900 files (19 directories of 100) against
#     find <tree> -type f -printf '%s\n' (target <= 1.5);
#   - CollectFileRecords of the fit-check benchmark tree (100,000 files in about
#     37,000 directories, bench/fit_check/make_tree.py) against the same find
#     (target <= 1.5), and its peak memory (target <= 1.25 x the records' own
#     bytes + 16 MiB).
# Both listings are checked first against find's sizes.
#
#   bash bench/trees/run.sh [work directory]    (default /tmp/quorva-bench-trees)
# RUNS=n sets the timed runs per command (default 10), ROUNDS=n the paired
# runs per pair (default 3; the median of their ratios counts). Ends with 1
# when a target is missed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-/tmp/quorva-bench-trees}
runs=${RUNS:-10}
build=$root/build/bench-trees
out=$root/bench/out/trees

if ! command -v hyperfine >/dev/null; then
    if [ "$(id -u)" = 0 ]; then apt-get install -y hyperfine >/dev/null; else echo "hyperfine is needed" >&2; exit 2; fi
fi
for tool in python3 find cp; do command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }; done

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target tree_bench >/dev/null
bench=$build/tree_bench
mkdir -p "$work" "$out"

bash "$here/make_copy_trees.sh" "$work"
if [ ! -f "$work/fit.done" ]; then
    echo "making the fit-check tree"
    rm -rf "$work/fit"
    python3 "$root/bench/fit_check/make_tree.py" "$work/fit"
    touch "$work/fit.done"
fi

# The copies must be whole before they are timed.
for tree in copy small; do
    rm -rf "$work/check.out"
    "$bench" copy "$work/$tree" "$work/check.out"
    diff -r "$work/$tree" "$work/check.out" >/dev/null || { echo "copy of $tree is not whole" >&2; exit 1; }
done
rm -rf "$work/check.out"

# The listings must agree with find before they are timed.
for kind in list:list records:fit; do
    mode=${kind%%:*}
    tree=$work/${kind##*:}
    ours=$("$bench" "$mode" "$tree" 2>/dev/null | sort -n | md5sum)
    theirs=$(find "$tree" -type f -printf '%s\n' | sort -n | md5sum)
    [ "$ours" = "$theirs" ] || { echo "$mode: sizes differ from find" >&2; exit 1; }
done

# On a shared machine one paired run can catch a burst of other work on one
# side only: ROUNDS paired runs (default 3) per pair, and the median of their
# ratios. The copies and the delete run in turns (paired.py): the disk drifts
# between slow and fast stretches of several runs, which in turns fall on
# both sides alike.
rounds=${ROUNDS:-3}
for round in $(seq 1 "$rounds"); do
    python3 "$here/paired.py" --runs "$runs" --prepare "rm -rf '$work/copy.out'; sync" \
        --json "$out/copy-$round.json" \
        CopyTree "$bench copy '$work/copy' '$work/copy.out'" \
        cp "cp -r --preserve=mode,timestamps '$work/copy' '$work/copy.out'"
    rm -rf "$work/copy.out"
    python3 "$here/paired.py" --runs "$runs" --prepare "rm -rf '$work/small.out'; sync" \
        --json "$out/copy-small-$round.json" \
        CopyTree "$bench copy '$work/small' '$work/small.out'" \
        cp "cp -r --preserve=mode,timestamps '$work/small' '$work/small.out'"
    rm -rf "$work/small.out"
    python3 "$here/paired.py" --runs "$runs" \
        --prepare "rm -rf '$work/doomed'; cp -r '$work/small' '$work/doomed'; sync" \
        --json "$out/delete-$round.json" \
        DeleteTree "$bench delete '$work/doomed'" \
        rm "rm -rf '$work/doomed'"
    rm -rf "$work/doomed"
    hyperfine -N --warmup 3 --runs "$runs" --export-json "$out/list-$round.json" \
        -n ListFilesRecursive "$bench list $work/list" \
        -n find "find $work/list -type f -printf '%s\n'"
    hyperfine -N --warmup 2 --runs "$runs" --export-json "$out/records-$round.json" \
        -n CollectFileRecords "$bench records $work/fit" \
        -n find "find $work/fit -type f -printf '%s\n'"
done
memory=$("$bench" records "$work/fit" 2>&1 >/dev/null)

python3 - "$out" "$memory" "$rounds" "$here" <<'PY'
import sys
out, memory, rounds = sys.argv[1], sys.argv[2].split(), int(sys.argv[3])
sys.path.insert(0, sys.argv[4])
from median_round import median_round
missed = False
for name, target in (("copy", 1.0), ("copy-small", 1.0), ("delete", 1.0), ("list", 1.5), ("records", 1.5)):
    ratio, ours, peer, ratios = median_round(f"{out}/{name}-{n}.json" for n in range(1, rounds + 1))
    missed |= ratio > target
    rounds_text = ", ".join(f"{r:.2f}" for r in ratios)
    print(f"{name}: {ours:.3f} s / {peer:.3f} s = {ratio:.2f}, median of rounds {rounds_text} (target <= {target})")
records, record_bytes, peak = int(memory[1]), int(memory[3]), int(memory[5]) * 1024
limit = 1.25 * record_bytes + 16 * 1024 * 1024
missed |= peak > limit
print(f"records peak memory: {peak / 2**20:.1f} MiB for {records} records of {record_bytes / 2**20:.1f} MiB "
      f"(target <= {limit / 2**20:.1f} MiB)")
sys.exit(1 if missed else 0)
PY
