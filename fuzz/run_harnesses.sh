#!/usr/bin/env bash
# Builds the fuzz harnesses and runs each of them over its seed corpus.
#   run_harnesses.sh <runs per harness> [<seconds per harness>]
# Environment: QUORVA_FUZZ_BUILD (build folder, default build/fuzz),
# QUORVA_FUZZ_ONLY (space-separated harness names, default all).
# New inputs go to a scratch corpus in the build folder, findings to
# <build>/findings/. Exits non-zero when a harness reports a finding.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:?runs per harness}
seconds=${2:-0}
build=${QUORVA_FUZZ_BUILD:-$root/build/fuzz}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Release -DQUORVA_FUZZ=ON -DQUORVA_RUN_TESTS=OFF -DQUORVA_WERROR=ON >/dev/null || exit 2
cmake --build "$build" --target fuzz_harnesses -j "${QUORVA_FUZZ_JOBS:-2}" >/dev/null || exit 2

mkdir -p "$build/findings" "$build/scratch"
failed=()
for seeds in "$root"/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    if [ -n "${QUORVA_FUZZ_ONLY:-}" ] && [[ " $QUORVA_FUZZ_ONLY " != *" $name "* ]]; then continue; fi
    harness="$build/fuzz/${name}_fuzzer"
    [ -x "$harness" ] || { echo "$name: harness missing"; failed+=("$name"); continue; }
    scratch="$build/scratch/$name"
    mkdir -p "$scratch"
    log="$build/findings/$name.log"
    options=(-runs="$runs" -artifact_prefix="$build/findings/$name-" -print_final_stats=1)
    [ "$seconds" != 0 ] && options+=(-max_total_time="$seconds")
    start=$(date +%s)
    if "$harness" "${options[@]}" "$scratch" "$seeds" >"$log" 2>&1; then
        executed=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
        echo "$name: ${executed:-?} inputs, no finding ($(( $(date +%s) - start )) s)"
    else
        echo "$name: FINDING, see $log"
        grep -E 'ERROR|check failed|runtime error' "$log" | head -n 5
        failed+=("$name")
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "findings in: ${failed[*]}"; exit 1; }
