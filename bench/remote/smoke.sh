#!/usr/bin/env bash
# Short check of the slow drive: mounts a small generated tree through
# delay_mirror (1 ms per status and directory read), compares the fit
# check's byte sum through it with find's sum of the tree itself, unmounts.
#   bench/remote/smoke.sh <build-directory>
# Ends with 0 when the sums agree, 1 when not, 77 when this machine cannot
# mount (no /dev/fuse or no fusermount3).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:?build directory}
if [ ! -e /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
    echo "no /dev/fuse or fusermount3 here: the slow drive cannot be mounted"
    exit 77
fi
work=$(mktemp -d /tmp/quorva-remote-smoke.XXXXXX)
mirror_pid=""
finish() {
    mountpoint -q "$work/mnt" 2>/dev/null && fusermount3 -u "$work/mnt"
    [ -n "$mirror_pid" ] && wait "$mirror_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
python3 "$here/../fit_check/make_tree.py" "$work/tree" 300 30 >/dev/null
mkdir "$work/mnt"
"$build/bench/remote/delay_mirror" "$work/tree" "$work/mnt" 1000 &
mirror_pid=$!
for _ in $(seq 100); do mountpoint -q "$work/mnt" && break; sleep 0.05; done
mountpoint -q "$work/mnt" || { echo "delay_mirror did not mount"; exit 1; }
expected=$(find "$work/tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
read -r bytes files _ < <("$build/bench/remote/content_sum" "$work/mnt")
echo "through the slow drive: $bytes bytes in $files files; find: $expected"
[ "$bytes" = "$expected" ]
