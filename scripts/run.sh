#!/usr/bin/env bash
# Builds the tool for this machine and runs its main job: the free-space
# report of drive C: (on Linux the root file system), without the key wait.
# Further arguments replace "C: /X".
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" native || true
cmake --preset native >/dev/null && cmake --build --preset native --target quorva -j "$(nproc 2>/dev/null || echo 2)" >/dev/null || exit 1
if [ $# -eq 0 ]; then set -- C: /X; fi
echo "\$ build/native/quorva $*"
build/native/quorva "$@"
echo "Exit code: $?"
