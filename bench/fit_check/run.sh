#!/usr/bin/env bash
# Benchmark of the fit check against du -sb and gdu on generated trees (Linux
# build; the Windows build under wine64 for its sums and times).
#
#   bench/fit_check/run.sh [tree-directory]
#
# As root it installs what it needs (hyperfine, strace, time, gdu). It builds
# the native tool and content_sum (prints the fit check's byte sum, which the
# tool never shows), generates the trees once (make_tree.py: 100,000 sparse
# files of 0 to 64 KiB, 20 to a directory, in 37,449 directories; and a small
# one of 1,000 files in 50 directories), and then:
#   - checks the byte sums, with the default threads and with one, against
#     find's sum of the file sizes;
#   - warm cache: "quorva C: /P=<tree> /X" (default threads), the same with
#     QUORVA_THREADS=1, and "du -sb <tree>", paired in one hyperfine run,
#     ROUNDS such runs (default 3); the ratio is the median round's;
#   - cold cache (root only): the page cache dropped ("sync; echo 3 >
#     /proc/sys/vm/drop_caches") before every run of every command; quorva,
#     du -sb and "gdu -n -s -p" paired, COLD_RUNS runs each (default 5);
#   - warm cache, paired too: quorva against floor_walk (the minimal walk:
#     getdents64 and one status per file on two threads, the status reads
#     in an io_uring ring where the kernel has one, and one fstatat each),
#     so that the distance to what the machine can do shows on any machine;
#   - the small tree, warm: quorva against du -sb;
#   - system calls (strace -c -f) of quorva (default and one thread) and du;
#   - the tool's peak memory (/usr/bin/time);
#   - with the win64 build and wine64 present: the Windows build's sums and
#     its time with one thread and with the default, side by side (wine is no
#     measure of Windows speed: no target).
# Ends with 1 when a target is missed: warm ratio <= 0.55, cold ratio <= 0.5
# and below gdu, small-tree ratio <= 1.0, peak memory <= 32 MiB, system calls
# no more than the one-thread walk's plus 2,000 for the threads' own
# (start, wake-ups), exact byte sums.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
tree=${1:-/tmp/quorva-bench/tree}
small=${tree}-small
build=${QUORVA_BENCH_BUILD:-$root/build/bench-native}
out=$root/bench/out/fit_check
mkdir -p "$out"

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    need=()
    for tool in hyperfine strace gdu; do command -v $tool >/dev/null || need+=("$tool"); done
    [ -x /usr/bin/time ] || need+=(time)
    if [ ${#need[@]} -gt 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}" >/dev/null
    fi
fi
for tool in hyperfine strace python3 du find; do
    command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing: /usr/bin/time (package time)"; exit 2; }

cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j2 --target quorva quorva_scan floor_walk >/dev/null
floor=$build/bench/fit_check/floor_walk
libs=()
for lib in scan files content engine values paths records platform basics; do libs+=("$build/libquorva_$lib.a"); done
g++ -O2 -std=c++17 -I"$build/include" "$here/content_sum.cpp" "${libs[@]}" -lpthread -o "$build/content_sum"
tool=$build/quorva

if [ ! -f "$tree.complete" ]; then
    rm -rf "$tree"
    python3 "$here/make_tree.py" "$tree"
    touch "$tree.complete"
fi
if [ ! -f "$small.complete" ]; then
    rm -rf "$small"
    python3 "$here/make_tree.py" "$small" 1000 50
    touch "$small.complete"
fi

missed=0
miss() { echo "MISSED: $*"; missed=1; }
below() { python3 -c "import sys; sys.exit(0 if float('$1') <= float('$2') else 1)"; }

# Exact sums, with the default threads and with one.
find_sum() { find "$1" -type f -printf '%s\n' | python3 -c 'import sys; print(sum(int(l) for l in sys.stdin))'; }
for dir in "$tree" "$small"; do
    du -sb "$dir" >/dev/null
    expected=$(find_sum "$dir")
    for threads in "" 1; do
        read -r bytes files directories unreadable < <(QUORVA_THREADS=$threads "$build/content_sum" "$dir")
        echo "byte sum of $dir (threads ${threads:-default}): $bytes in $files files, $directories directories ($unreadable unreadable); find: $expected"
        [ "$bytes" = "$expected" ] || miss "byte sum $bytes differs from find's $expected"
        [ "$unreadable" = 0 ] || miss "unreadable directories in $dir"
    done
done

# Median of each command's times in a hyperfine export, in milliseconds.
medians() {
    python3 - "$1" <<'PY'
import json, statistics, sys
print(" ".join(f"{statistics.median(r['times']) * 1000:.1f}" for r in json.load(open(sys.argv[1]))["results"]))
PY
}

# Warm: ROUNDS paired runs; the ratio of the median round.
rounds=${ROUNDS:-3}
warm_lines=()
for round in $(seq 1 "$rounds"); do
    hyperfine -N --warmup 2 --runs 10 --export-json "$out/warm-$round.json" \
        "$tool C: /P=$tree /X" "env QUORVA_THREADS=1 $tool C: /P=$tree /X" "du -sb $tree" >/dev/null
    read -r q q1 d < <(medians "$out/warm-$round.json")
    ratio=$(python3 -c "print(f'{$q / $d:.3f}')")
    warm_lines+=("$ratio $q $q1 $d")
    echo "warm round $round: quorva $q ms, one thread $q1 ms, du -sb $d ms, ratio $ratio"
done
read -r warm_ratio warm_q warm_q1 warm_du < <(printf '%s\n' "${warm_lines[@]}" | sort -n | sed -n "$(( (rounds + 1) / 2 ))p")

# Warm, against the minimal walks: ROUNDS paired runs, the median round.
floor_lines=()
for round in $(seq 1 "$rounds"); do
    hyperfine -N --warmup 2 --runs 10 --export-json "$out/floor-$round.json" \
        "$tool C: /P=$tree /X" "$floor $tree" "$floor --one-by-one $tree" >/dev/null
    read -r q fr fo < <(medians "$out/floor-$round.json")
    floor_lines+=("$(python3 -c "print(f'{$q / $fr:.3f}')") $q $fr $fo")
done
read -r floor_ratio floor_q floor_rings floor_one < <(printf '%s\n' "${floor_lines[@]}" | sort -n | sed -n "$(( (rounds + 1) / 2 ))p")
floor_way=$("$floor" "$tree" | cut -d' ' -f4)

# Small tree, warm.
hyperfine -N --warmup 5 --runs 40 --export-json "$out/small.json" "$tool C: /P=$small /X" "du -sb $small" >/dev/null
read -r small_q small_du < <(medians "$out/small.json")
small_ratio=$(python3 -c "print(f'{$small_q / $small_du:.3f}')")

# Cold: as root, the page cache dropped before every run of every command.
cold=""
if [ "$(id -u)" = 0 ] && command -v gdu >/dev/null; then
    cold_runs=${COLD_RUNS:-5}
    hyperfine -N --runs "$cold_runs" --prepare 'sh -c "sync; echo 3 > /proc/sys/vm/drop_caches"' \
        --export-json "$out/cold.json" \
        "$tool C: /P=$tree /X" "du -sb $tree" "gdu -n -s -p $tree" >/dev/null
    read -r cold_q cold_du cold_gdu < <(medians "$out/cold.json")
    cold_ratio=$(python3 -c "print(f'{$cold_q / $cold_du:.3f}')")
    gdu_ratio=$(python3 -c "print(f'{$cold_gdu / $cold_du:.3f}')")
    cold="yes"
    du -sb "$tree" >/dev/null
fi

# The calls column of strace's total line.
count() { strace -c -f -o "$out/strace.txt" "$@" >/dev/null 2>&1; awk '$NF == "total" { print $4 }' "$out/strace.txt"; }
tool_calls=$(count "$tool" C: "/P=$tree" /X)
one_calls=$(count env QUORVA_THREADS=1 "$tool" C: "/P=$tree" /X)
du_calls=$(count du -sb "$tree")
floor_calls=$(count "$floor" "$tree")
peak_kib=$(/usr/bin/time -f %M "$tool" C: "/P=$tree" /X 2>&1 >/dev/null | tail -1)

echo
echo "load while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "warm: quorva ${warm_q} ms (one thread ${warm_q1} ms), du -sb ${warm_du} ms, ratio ${warm_ratio} (target <= 0.55; median of $rounds rounds)"
below "$warm_ratio" 0.55 || miss "warm ratio"
echo "minimal walk, warm: quorva ${floor_q} ms, floor_walk ${floor_rings} ms (${floor_way}), one fstatat each ${floor_one} ms; ratio ${floor_ratio} x the minimal walk with rings (median of $rounds rounds)"
if [ -n "$cold" ]; then
    echo "cold: quorva ${cold_q} ms, du -sb ${cold_du} ms, gdu -n -s -p ${cold_gdu} ms; ratio ${cold_ratio} (target <= 0.5 and below gdu's ${gdu_ratio}; medians of $cold_runs runs)"
    below "$cold_ratio" 0.5 || miss "cold ratio"
    below "$cold_q" "$cold_gdu" || miss "cold: not below gdu"
else
    echo "cold: not measured (needs root and gdu)"
fi
echo "small tree: quorva ${small_q} ms, du -sb ${small_du} ms, ratio ${small_ratio} (target <= 1.0)"
below "$small_ratio" 1.0 || miss "small-tree ratio"
echo "system calls: quorva ${tool_calls} (one thread ${one_calls}), du -sb ${du_calls}, floor_walk ${floor_calls}"
[ "$tool_calls" -le $((one_calls + 2000)) ] || miss "system calls beyond the one-thread walk's and the threads' own"
echo "peak memory: quorva ${peak_kib} KiB (target <= 32768 KiB)"
[ "$peak_kib" -le 32768 ] || miss "peak memory"

# The Windows build under wine64: sums and times, no target.
if [ "${WINE_BENCH:-1}" = 1 ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x "$root/scripts/wine-run" ]; then
    wbuild=$root/build/win64
    cmake --preset win64 >/dev/null && cmake --build --preset win64 -j2 --target quorva quorva_scan >/dev/null
    wlibs=()
    for lib in scan files content engine values paths records platform basics; do wlibs+=("$wbuild/libquorva_$lib.a"); done
    x86_64-w64-mingw32-g++-posix -O2 -std=c++17 -I"$wbuild/include" "$here/content_sum.cpp" "${wlibs[@]}" -lmpr \
        -static -static-libgcc -static-libstdc++ -o "$wbuild/content_sum.exe"
    export WINEPREFIX=${WINEPREFIX:-/tmp/quorva-bench-wine} WINEDEBUG=-all
    wtree="Z:$(tr '/' '\\' <<<"$tree")"
    expected=$(find_sum "$tree")
    for threads in 1 ""; do
        start=$(date +%s.%N)
        read -r bytes _ < <(QUORVA_THREADS=$threads WINEDEBUG=-all "$root/scripts/wine-run" "$wbuild/content_sum.exe" "$wtree" | tr -d '\r')
        end=$(date +%s.%N)
        seconds=$(python3 -c "print(f'{$end - $start:.2f}')")
        echo "win64 under wine64, threads ${threads:-default}: byte sum $bytes (find: $expected), ${seconds} s"
        [ "$bytes" = "$expected" ] || miss "win64 byte sum $bytes differs from find's $expected"
    done
fi

[ $missed = 0 ] && echo "all targets met"
exit $missed
