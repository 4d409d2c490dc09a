#!/usr/bin/env bash
# Benchmark of the fit check against du -sb on a generated tree (Linux build).
#
#   bench/fit_check/run.sh [tree-directory]
#
# Builds the native tool and a small program that prints the fit check's byte
# sum, generates the tree once (100,000 sparse files of 0 to 64 KiB, 20 to a
# directory, in about 37,000 directories of fan-out 8, some dot names), and
# then, with a warm cache:
#   - checks the byte sum against find's sum of the file sizes,
#   - times "quorva C: /P=<tree> /X" and "du -sb <tree>" paired in one
#     hyperfine run (ROUNDS such runs, default 3) and prints the ratio of the
#     medians (the median round's),
#   - counts the system calls of both (strace -c -f),
#   - measures the tool's peak memory (/usr/bin/time).
# Ends with 1 when a target is missed: ratio <= 0.9, no more system calls than
# du, peak memory under 16 MiB, exact byte sum.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
tree=${1:-/tmp/quorva-bench/tree}
build=${QUORVA_BENCH_BUILD:-$root/build/bench-native}
out=$root/bench/out/fit_check
mkdir -p "$out"

for tool in hyperfine strace python3 du find; do
    command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing: /usr/bin/time (package time)"; exit 2; }

cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j2 --target quorva quorva_scan >/dev/null
libs=()
for lib in scan paths values records platform; do libs+=("$build/libquorva_$lib.a"); done
g++ -O2 -std=c++17 -I"$root/lib" "$here/content_sum.cpp" "${libs[@]}" -o "$build/content_sum"
tool=$build/quorva

if [ ! -f "$tree.complete" ]; then
    rm -rf "$tree"
    python3 "$here/make_tree.py" "$tree"
    touch "$tree.complete"
fi

# Warm the cache and check the sum.
du -sb "$tree" >/dev/null
read -r bytes files directories unreadable < <("$build/content_sum" "$tree")
expected=$(find "$tree" -type f -printf '%s\n' | python3 -c 'import sys; print(sum(int(line) for line in sys.stdin))')
echo "byte sum: $bytes in $files files, $directories directories ($unreadable unreadable); find: $expected"

# On a shared machine one paired run can catch a burst of other work on one
# side only; ROUNDS paired runs (default 3) give the median of their ratios.
rounds=${ROUNDS:-3}
for round in $(seq 1 "$rounds"); do
    hyperfine -N --warmup 2 --runs 10 --export-json "$out/hyperfine-$round.json" \
        "$tool C: /P=$tree /X" "du -sb $tree"
done
ratio=$(python3 - "$out" "$rounds" <<'PY'
import json, statistics, sys
rounds = []
for n in range(1, int(sys.argv[2]) + 1):
    results = json.load(open(f"{sys.argv[1]}/hyperfine-{n}.json"))["results"]
    tool, du = (statistics.median(r["times"]) for r in results)
    rounds.append((tool / du, tool, du))
    print(f"round {n}: quorva {tool * 1000:.1f} ms, du -sb {du * 1000:.1f} ms, ratio {tool / du:.3f}",
          file=sys.stderr)
ratio, tool, du = sorted(rounds)[len(rounds) // 2]
print(f"{tool * 1000:.1f} {du * 1000:.1f} {ratio:.3f}")
PY
)
read -r tool_ms du_ms ratio <<<"$ratio"

# The calls column of strace's total line.
count() { strace -c -f -o "$out/strace.txt" "$@" >/dev/null 2>&1; awk '$NF == "total" { print $4 }' "$out/strace.txt"; }
tool_calls=$(count "$tool" C: "/P=$tree" /X)
du_calls=$(count du -sb "$tree")
peak_kib=$(/usr/bin/time -f %M "$tool" C: "/P=$tree" /X 2>&1 >/dev/null | tail -1)

echo
echo "median: quorva ${tool_ms} ms, du -sb ${du_ms} ms, ratio ${ratio} (target <= 0.9; median of $rounds rounds)"
echo "system calls: quorva ${tool_calls}, du -sb ${du_calls} (target: no more than du)"
echo "peak memory: quorva ${peak_kib} KiB (target < 16384 KiB)"

missed=0
[ "$bytes" = "$expected" ] || { echo "MISSED: byte sum $bytes differs from find's $expected"; missed=1; }
[ "$unreadable" = 0 ] || { echo "MISSED: unreadable directories in the tree"; missed=1; }
python3 -c "import sys; sys.exit(0 if float('$ratio') <= 0.9 else 1)" || { echo "MISSED: ratio"; missed=1; }
[ "$tool_calls" -le "$du_calls" ] || { echo "MISSED: system calls"; missed=1; }
[ "$peak_kib" -lt 16384 ] || { echo "MISSED: peak memory"; missed=1; }
[ $missed = 0 ] && echo "all targets met"
exit $missed
