#!/usr/bin/env bash
# CountFilesInTree of the fit-check benchmark tree (100,000 files in 37,449
# directories, bench/fit_check/make_tree.py) against
#   find <tree> -type f | wc -l              (asked for: the count a script
#                                             would take; find reads no status,
#                                             the kinds come with the read)
#   find <tree> -type f -printf '%s\n' | wc -l   (the same work as the count:
#                                             a status read per file)
# warm cache, ROUNDS paired hyperfine rounds (default 3) of RUNS runs each
# (default 10); prints the median ratio (ours / peer) of each pair. Counts and
# byte sums are checked against find first; with strace installed, the
# system calls of each side are printed as well.
#
#   bash bench/tree_walks/run.sh [work directory]   (default /tmp/quorva-bench-tree-walks)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-/tmp/quorva-bench-tree-walks}
runs=${RUNS:-10}
rounds=${ROUNDS:-3}
build=$root/build/bench-tree-walks
out=$root/bench/out/tree_walks

for tool in hyperfine python3 find wc; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target walk_bench >/dev/null
bench=$build/walk_bench
mkdir -p "$work" "$out"

tree=$work/fit
if [ ! -f "$work/fit.done" ]; then
    echo "making the fit-check tree"
    rm -rf "$tree"
    python3 "$root/bench/fit_check/make_tree.py" "$tree"
    touch "$work/fit.done"
fi

files=$(find "$tree" -type f | wc -l)
bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')
for mode in count records; do
    read -r count sum < <("$bench" "$mode" "$tree")
    [ "$count" = "$files" ] && [ "$sum" = "$bytes" ] ||
        { echo "$mode: $count files, $sum bytes; find: $files files, $bytes bytes" >&2; exit 1; }
done
echo "$files files, $bytes bytes, as find has them"

if command -v strace >/dev/null; then
    calls() { strace -c -f -o "$out/strace.txt" "$@" >/dev/null 2>&1; awk '/^100.00/ { print $4 }' "$out/strace.txt"; }
    echo "system calls: CountFilesInTree $(calls "$bench" count "$tree")," \
        "CollectFileRecords $(calls "$bench" records "$tree")," \
        "find -type f $(calls find "$tree" -type f)," \
        "find -printf %s $(calls find "$tree" -type f -printf '%s\n')"
fi

ratio() {  # median over the rounds of mean(ours) / mean(peer), from hyperfine's JSON
    python3 - "$@" <<'PY'
import json, statistics, sys
ratios = []
for path in sys.argv[1:]:
    results = json.load(open(path))["results"]
    ours, peer = results[0]["mean"], results[1]["mean"]
    ratios.append(ours / peer)
    print(f"  {path.rsplit('/', 1)[-1]}: {ours * 1000:.1f} ms / {peer * 1000:.1f} ms = {ours / peer:.3f}")
print(f"  median ratio {statistics.median(ratios):.3f}")
PY
}

plain=()
sizes=()
for round in $(seq 1 "$rounds"); do
    hyperfine --warmup 2 --runs "$runs" --export-json "$out/count-find-$round.json" \
        -n CountFilesInTree "$bench count $tree" \
        -n "find -type f | wc -l" "find $tree -type f | wc -l" >/dev/null
    plain+=("$out/count-find-$round.json")
    hyperfine --warmup 2 --runs "$runs" --export-json "$out/count-find-size-$round.json" \
        -n CountFilesInTree "$bench count $tree" \
        -n "find -printf %s | wc -l" "find $tree -type f -printf '%s\n' | wc -l" >/dev/null
    sizes+=("$out/count-find-size-$round.json")
done
echo "CountFilesInTree / find -type f | wc -l"
ratio "${plain[@]}"
echo "CountFilesInTree / find -type f -printf '%s\n' | wc -l"
ratio "${sizes[@]}"
