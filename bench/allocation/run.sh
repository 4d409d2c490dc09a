#!/usr/bin/env bash
# What /C counts against what a copy takes, on real images of each format,
# and what the count costs the walk (as root on Linux: loop devices, mounts).
#
#   bench/allocation/run.sh [--big]
#
# Builds copy_count (prints what the fit check with /C counts, which the tool
# never shows) in a build tree of its own, then:
#   - measure.py: FAT16, FAT32 (4 and 32 KiB clusters), exFAT, NTFS, ext4 (1
#     and 4 KiB blocks, -m 0), each a fresh image per tree, written by
#     fusefat, mtools, exfat-fuse, ntfs-3g and the kernel's ext4; a table of
#     bytes, what /C counts, what the copy took and the ratio (--big: a file
#     of 4 GiB and 1 MiB as well, where the format takes it);
#   - the walk of bench/fit_check's tree (100,000 files in 37,449 folders,
#     made once) without and with the count for an ext4 and an exFAT target,
#     in turns, ROUNDS runs each (default 11): the medians and their ratio.
# Ends with 1 when a count is under what a copy took or the walk with the
# count costs more than 1.2 times the walk without.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${QUORVA_BENCH_BUILD:-$root/build/bench-allocation}
tree=${TREE:-/tmp/quorva-bench/tree}
rounds=${ROUNDS:-11}
[ "$(id -u)" = 0 ] || { echo "bench/allocation needs root (loop devices, mounts)"; exit 2; }

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target copy_count >/dev/null
count=$build/copy_count

status=0
echo "| target (writer) | tree | bytes | /C counts | the copy took | ratio |"
echo "|---|---|---|---|---|---|"
python3 "$here/measure.py" "$count" "$@" || status=1

if [ ! -f "$tree.complete" ]; then
    rm -rf "$tree"
    python3 "$root/bench/fit_check/make_tree.py" "$tree"
    touch "$tree.complete"
fi
work=$(mktemp -d /tmp/quorva-allocation-walk.XXXXXX)
devices=()
cleanup() {
    for m in "$work"/m-*; do [ -d "$m" ] && { umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true; }; done
    for d in "${devices[@]}"; do losetup -d "$d" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
walk() {  # name, mkfs..., then the mount command's words with DEV and MNT
    local name=$1 mkfs=$2 mounter=$3
    truncate -s 256M "$work/$name.img"
    $mkfs "$work/$name.img" >/dev/null 2>&1
    local dev
    dev=$(losetup -f --show "$work/$name.img")
    devices+=("$dev")
    mkdir -p "$work/m-$name"
    ${mounter//DEV/$dev} "$work/m-$name"
    read -r without with ratio < <("$count" --time "$tree" "$work/m-$name" "$rounds")
    echo "walk of $tree with /C for $name: $without ms without, $with ms with, ratio $ratio"
    awk -v r="$ratio" 'BEGIN { exit !(r <= 1.2) }' || status=1
}
walk ext4 "mkfs.ext4 -q -F -m 0" "mount DEV"
walk exfat "mkfs.exfat -c 4K" "mount.exfat-fuse DEV"
exit $status
