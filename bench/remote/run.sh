#!/usr/bin/env bash
# The fit check on a slow drive: a tree mirrored through delay_mirror, which
# waits DELAY in every status and directory read and lets the kernel keep
# nothing, against du -sb, gdu and the minimal walks of bench/fit_check.
#
#   bench/remote/run.sh
#
# Rounds (each one mount, paired hyperfine runs, unmount):
#   1 ms on 3,000 files, 1 ms on 30,000 files, 10 ms on 3,000 files.
# Commands: "quorva C: /P=C: /X" with QUORVA_DRIVE_C on the mount point,
# "du -sb", "gdu -n -s -p" (when installed; as root it is installed), and
# floor_walk (two threads, getdents64 and one status per file; with
# io_uring batches where the kernel has them). The byte sum through the
# mount is checked against find's sum of the tree itself. RUNS (default 3)
# runs per command in the first round, LONG_RUNS (default 1) in the two
# long ones (du -sb takes minutes there); SMALL_ONLY=1 leaves out the
# 30,000-file round. QUORVA_BENCH_BUILD names a build folder to use.
# The mount is undone on every way out.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${QUORVA_BENCH_BUILD:-$root/build/bench-native}
work=${REMOTE_WORK:-/tmp/quorva-remote}
out=$root/bench/out/remote
runs=${RUNS:-3}
mkdir -p "$out" "$work"

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    need=()
    command -v hyperfine >/dev/null || need+=(hyperfine)
    command -v gdu >/dev/null || need+=(gdu)
    command -v fusermount3 >/dev/null || need+=(fuse3)
    [ -f /usr/include/fuse3/fuse.h ] || need+=(libfuse3-dev)
    [ ${#need[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}" >/dev/null || true
fi
for tool in hyperfine python3 du find fusermount3; do
    command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 2; }
done
[ -e /dev/fuse ] || { echo "no /dev/fuse: cannot mount the slow drive"; exit 2; }
have_gdu=0
command -v gdu >/dev/null && have_gdu=1 || echo "gdu not installed: left out"

cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j2 --target quorva delay_mirror content_sum floor_walk >/dev/null
tool=$build/quorva
floor=$build/bench/fit_check/floor_walk

mnt=$work/mnt
mirror_pid=""
unmount() {
    if mountpoint -q "$mnt" 2>/dev/null; then fusermount3 -u "$mnt" || umount -l "$mnt"; fi
    if [ -n "$mirror_pid" ]; then wait "$mirror_pid" 2>/dev/null || true; mirror_pid=""; fi
}
trap unmount EXIT
trap 'exit 1' INT TERM HUP
mount_slow() {  # tree delay-microseconds
    mkdir -p "$mnt"
    "$build/bench/remote/delay_mirror" "$1" "$mnt" "$2" &
    mirror_pid=$!
    for _ in $(seq 200); do mountpoint -q "$mnt" && return 0; sleep 0.05; done
    echo "delay_mirror did not mount"; exit 1
}

make_tree() {  # directory files directories
    if [ ! -f "$1.complete" ]; then
        rm -rf "$1"
        python3 "$root/bench/fit_check/make_tree.py" "$1" "$2" "$3" >/dev/null
        touch "$1.complete"
    fi
}
make_tree "$work/t3000" 3000 150
[ "${SMALL_ONLY:-0}" = 1 ] || make_tree "$work/t30000" 30000 1500

medians() {
    python3 - "$1" <<'PY'
import json, statistics, sys
print(" ".join(f"{statistics.median(r['times']) * 1000:.1f}" for r in json.load(open(sys.argv[1]))["results"]))
PY
}
ratio() { python3 -c "print(f'{$1 / $2:.3f}')"; }

missed=0
summary=()
round() {  # name tree delay-microseconds runs
    local name=$1 tree=$2 delay=$3 runs=$4
    mount_slow "$tree" "$delay"
    local expected bytes
    expected=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
    read -r bytes _ < <("$build/bench/remote/content_sum" "$mnt")
    echo "$name: fit check's byte sum through the mount $bytes, find's $expected"
    [ "$bytes" = "$expected" ] || { echo "MISSED: byte sum"; missed=1; }
    local commands=("env QUORVA_DRIVE_C=$mnt $tool C: /P=C: /X" "du -sb $mnt" "$floor $mnt")
    [ $have_gdu = 1 ] && commands+=("gdu -n -s -p $mnt")
    hyperfine -N -i --runs "$runs" --export-json "$out/$name.json" "${commands[@]}" >/dev/null
    local q d f g="-" rest
    read -r q d f rest < <(medians "$out/$name.json")
    [ $have_gdu = 1 ] && g=$rest
    local line="$name: quorva $q ms, du -sb $d ms ($(ratio "$q" "$d") x), floor_walk $f ms ($(ratio "$q" "$f") x)"
    [ $have_gdu = 1 ] && line+=", gdu $g ms ($(ratio "$q" "$g") x)"
    echo "$line"
    summary+=("$line")
    unmount
}
long_runs=${LONG_RUNS:-1}
round "1ms-3000" "$work/t3000" 1000 "$runs"
[ "${SMALL_ONLY:-0}" = 1 ] || round "1ms-30000" "$work/t30000" 1000 "$long_runs"
round "10ms-3000" "$work/t3000" 10000 "$long_runs"

echo
echo "load while measuring: $(cut -d' ' -f1-3 /proc/loadavg); medians of $runs runs (long rounds: $long_runs)"
printf '%s\n' "${summary[@]}"
exit $missed
