#!/usr/bin/env bash
# The tree copies of this checkout against those of an older revision: the
# two CopyTree rows of bench/versus.sh (2,000 files of 4 to 400 KiB, 100,000
# files of 0 to 4 KiB), new and old in turns, ROUNDS rounds (default 5), the
# median of the rounds' ratios (new / old) with their spread. Target: at
# most 1.05 each. Ends with 1 when a target is missed.
#
#   bash bench/trees/versus.sh <old revision> [work directory]   (default /tmp/quorva-versus)
# RUNS=n sets the timed runs per command and round.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ONLY=${ONLY:-trees-copy,trees-small} exec bash "$here/../versus.sh" "$@"
