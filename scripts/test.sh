#!/usr/bin/env bash
# Builds and tests everything: native, sanitize (AddressSanitizer and
# UndefinedBehaviorSanitizer) and win64 (the Win32 backend, run under wine64)
# with their test suites, the fuzz harnesses' smoke run, and the shipped
# win32 exe (built and linked; these machines cannot run 32-bit code).
#
# As root on Debian or Ubuntu it installs what is missing first; otherwise it
# names what is missing and runs what it can. With CI=true every part is
# mandatory.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/install-deps.sh" || true
mandatory=${CI:-false}

jobs=$(nproc 2>/dev/null || echo 2)
failed_steps=()
skipped_steps=()
total_passed=0
total_failed=0

have() { command -v "$1" >/dev/null 2>&1; }
wine_loader() {
    if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; return 0; fi
    command -v wine64 || return 1
}
wineserver_bin() {
    for c in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
        [ -x "$c" ] && { echo "$c"; return 0; }
    done
    command -v wineserver || return 1
}

missing_for() {
    local missing=()
    case $1 in
    native|sanitize|tsan) have cmake || missing+=(cmake); have g++ || missing+=(g++)
        [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest) ;;
    win32) have i686-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-i686-posix)
        [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest) ;;
    win64) have x86_64-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-x86-64-posix)
        wine_loader >/dev/null || missing+=(wine64)
        [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest) ;;
    fuzz) have clang++ || missing+=(clang)
        ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
            missing+=(libclang-rt-dev) ;;
    esac
    have ninja || missing+=(ninja-build)
    echo "${missing[@]:-}"
}

# Counts the test results of one ctest log into the totals.
count_results() {
    local line
    line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
    if [ -n "$line" ]; then
        local failed total
        failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
        total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
        total_failed=$((total_failed + failed))
        total_passed=$((total_passed + total - failed))
    fi
}

step() {
    local name=$1
    shift
    local missing
    missing=$(missing_for "$name")
    if [ -n "$missing" ]; then
        echo "== $name: missing $missing"
        if [ "$mandatory" = true ]; then failed_steps+=("$name (missing $missing)"); else skipped_steps+=("$name (missing $missing)"); fi
        return
    fi
    echo "== $name"
    if ! "$@"; then failed_steps+=("$name"); fi
}

build_and_test() {
    local preset=$1 log
    cmake --preset "$preset" >/dev/null || return 1
    cmake --build --preset "$preset" -j "$jobs" || return 1
    log=$(mktemp)
    ctest --preset "$preset" -j "$jobs" --timeout 600 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    count_results "$log"
    rm -f "$log"
    return "$status"
}

build_only() {
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

# One wine prefix for the whole run and one wineserver kept up, so the suite
# does not pay wine's start-up per test; both go when the run ends.
wine_prefix_dir=""
stop_wine() {
    if [ -n "$wine_prefix_dir" ]; then
        local server
        server=$(wineserver_bin) && WINEPREFIX="$wine_prefix_dir/prefix" "$server" -k 2>/dev/null
        rm -rf "$wine_prefix_dir"
    fi
}
trap stop_wine EXIT

win64_suite() {
    wine_prefix_dir=$(mktemp -d /tmp/quorva-wine.XXXXXX)
    export WINEPREFIX="$wine_prefix_dir/prefix" WINEDEBUG=-all
    local server
    server=$(wineserver_bin) || return 1
    "$server" -p
    "$root/scripts/wine-run" cmd /c exit 0 >/dev/null 2>&1  # creates the prefix once
    build_and_test win64
}

fuzz_smoke() {
    [ -x "$root/fuzz/smoke.sh" ] || { echo "no fuzz harnesses yet"; return 0; }
    "$root/fuzz/smoke.sh"
}

step native build_and_test native
step sanitize build_and_test sanitize

# The scan suite, where the fit check's walk runs on several threads, under
# ThreadSanitizer.
tsan_scan_suite() {
    local log
    cmake --preset tsan >/dev/null || return 1
    cmake --build --preset tsan -j "$jobs" --target tests_scan || return 1
    log=$(mktemp)
    ctest --preset tsan -j "$jobs" --timeout 600 \
        -R '^(SumContent|ParallelWalk|SiblingChain|DeepChain|WalkThreads|DirScanner|RecordStore|MemoryBlock|ElementAt|ScanEntry)\.' \
        2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    count_results "$log"
    rm -f "$log"
    return "$status"
}
step tsan tsan_scan_suite
step win64 win64_suite
step win32 build_only win32
step fuzz fuzz_smoke

if [ -f build/win32/quorva.exe ]; then
    echo "shipped: build/win32/quorva.exe ($(file -b build/win32/quorva.exe 2>/dev/null | cut -d, -f1-2))"
fi
[ ${#skipped_steps[@]} -gt 0 ] && echo "skipped: ${skipped_steps[*]}"
[ ${#failed_steps[@]} -gt 0 ] && echo "failed: ${failed_steps[*]}"
echo "tests: $total_passed passed, $total_failed failed"
[ ${#failed_steps[@]} -eq 0 ]
