#!/usr/bin/env bash
# Benchmark of the scanner's listings and tree counting (Linux build).
#
#   bench/listings/run.sh [work-directory]
#
# Builds the native library and list_bench (a small driver), makes once
#   - a directory of 50,000 files (make_directory.py: sparse sizes up to
#     1 MiB, last writes spread over a year, mixed names and extensions),
#   - the fit-check benchmark tree (bench/fit_check/make_tree.py),
# and then, with a warm cache, in paired hyperfine runs (ROUNDS rounds, default
# 3, of RUNS runs each, default 10, after WARMUP runs, default 2; on a busy
# machine many short rounds, e.g. ROUNDS=9 RUNS=1 WARMUP=1, pair the two sides
# closest in time):
#   - ListFiles of the directory under each sortOrder 0..4 against "ls -l"
#     of the same directory (which also reads, stats and sorts every entry);
#     target: median ratio <= 1.0 for every order,
#   - CountFilesInTree of the fit-check tree against the fit check itself
#     ("quorva C: /P=<tree> /X"); target: median ratio <= 1.1.
# The count and size sums are checked against find first. Ends with 1 when a
# target is missed. Run as root, it installs what it needs (apt).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-/tmp/quorva-bench}
build=${QUORVA_BENCH_BUILD:-$root/build/bench-native}
out=$root/bench/out/listings
mkdir -p "$out" "$work"

need=()
for tool in hyperfine python3 find ls; do command -v "$tool" >/dev/null || need+=("$tool"); done
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get install -y hyperfine python3 coreutils findutils >/dev/null
    else
        echo "missing: ${need[*]} (run as root to install)"; exit 2
    fi
fi

cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j2 --target quorva quorva_scan >/dev/null
libs=()
for lib in scan files content engine paths values records platform basics; do libs+=("$build/libquorva_$lib.a"); done
g++ -O2 -std=c++17 -I"$build/include" "$here/list_bench.cpp" "${libs[@]}" -o "$build/list_bench"
driver=$build/list_bench
tool=$build/quorva

directory=$work/listing50k
tree=$work/tree
if [ ! -f "$directory.complete" ]; then
    rm -rf "$directory"
    python3 "$here/make_directory.py" "$directory" 50000
    touch "$directory.complete"
fi
if [ ! -f "$tree.complete" ]; then
    rm -rf "$tree"
    python3 "$root/bench/fit_check/make_tree.py" "$tree"
    touch "$tree.complete"
fi

# Warm the cache and check the sums against find.
ls -l "$directory" >/dev/null
read -r listed listedBytes _ < <("$driver" list "$directory" 4)
read -r files bytes < <(find "$directory" -maxdepth 1 -type f -printf '%s\n' |
    python3 -c 'import sys; s=[int(l) for l in sys.stdin]; print(len(s), sum(s))')
echo "ListFiles: $listed files, $listedBytes bytes; find: $files files, $bytes bytes"
read -r counted countedBytes < <("$driver" count "$tree")
read -r treeFiles treeBytes < <(find "$tree" -type f -printf '%s\n' |
    python3 -c 'import sys; s=[int(l) for l in sys.stdin]; print(len(s), sum(s))')
echo "CountFilesInTree: $counted files, $countedBytes bytes; find: $treeFiles files, $treeBytes bytes"

rounds=${ROUNDS:-3}
runs=${RUNS:-10}
warmup=${WARMUP:-2}
for round in $(seq 1 "$rounds"); do
    for order in 0 1 2 3 4; do
        hyperfine -N --warmup "$warmup" --runs "$runs" --export-json "$out/list-$order-$round.json" \
            "$driver list $directory $order" "ls -l $directory" >/dev/null
    done
    hyperfine -N --warmup "$warmup" --runs "$runs" --export-json "$out/count-$round.json" \
        "$driver count $tree" "$tool C: /P=$tree /X" >/dev/null
done

python3 - "$out" "$rounds" <<'PY' | tee "$out/summary.txt"
import json, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
missed = False
def median_round(name):
    found = []
    for n in range(1, rounds + 1):
        results = json.load(open(f"{out}/{name}-{n}.json"))["results"]
        ours, peer = (statistics.median(r["times"]) for r in results)
        # Processor time (user + system) barely depends on what else runs.
        cpu_ours, cpu_peer = (r["user"] + r["system"] for r in results)
        found.append((ours / peer, ours, peer, cpu_ours / cpu_peer))
    return sorted(found)[len(found) // 2], [round(r[0], 3) for r in found], \
        statistics.median(r[3] for r in found)
for order in range(5):
    (ratio, ours, peer, _), all_rounds, cpu = median_round(f"list-{order}")
    ok = ratio <= 1.0
    missed |= not ok
    print(f"ListFiles order {order}: {ours*1000:.1f} ms, ls -l {peer*1000:.1f} ms, ratio {ratio:.3f} "
          f"(rounds {all_rounds}; target <= 1.0); processor time ratio {cpu:.3f}{'' if ok else '  MISSED'}")
(ratio, ours, peer, _), all_rounds, cpu = median_round("count")
ok = ratio <= 1.1
missed |= not ok
print(f"CountFilesInTree: {ours*1000:.1f} ms, fit check {peer*1000:.1f} ms, ratio {ratio:.3f} "
      f"(rounds {all_rounds}; target <= 1.1); processor time ratio {cpu:.3f}{'' if ok else '  MISSED'}")
print("all targets met" if not missed else "targets missed")
sys.exit(1 if missed else 0)
PY
status=${PIPESTATUS[0]}
[ "$listed" = "$files" ] && [ "$listedBytes" = "$bytes" ] || { echo "MISSED: listing sums differ from find"; status=1; }
[ "$counted" = "$treeFiles" ] && [ "$countedBytes" = "$treeBytes" ] || { echo "MISSED: count sums differ from find"; status=1; }
exit "$status"
