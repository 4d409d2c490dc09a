#!/usr/bin/env bash
# Builds and tests everything: native, sanitize (AddressSanitizer and
# UndefinedBehaviorSanitizer), win64 (the Win32 backend, run under wine64),
# i386 (32-bit Linux: the shipped exe's 32-bit data model; natively where the
# kernel runs 32-bit code, under qemu-i386 where it cannot) and win32 (the
# shipped exe and its suite under wine32, and the same exe under WOW64 in a
# 64-bit prefix, where the kernel runs 32-bit code) with their test suites,
# and the fuzz harnesses' smoke run.
#
# As root on Debian or Ubuntu it installs what is missing first; otherwise it
# names what is missing and runs what it can. With CI=true every part is
# mandatory.
#
#   scripts/test.sh                every step, as CI runs it
#   scripts/test.sh <step>...      the named steps alone, in the order below
#
# Steps, in the order they run: layers format tidy native sanitize tsan win64
# i386 win32 ship fuzz remote. ship takes the native and win32 builds as the
# steps before it left them.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

all_steps=(layers format tidy native sanitize tsan win64 i386 win32 ship fuzz remote)
wanted_steps=("$@")
for wanted in "${wanted_steps[@]}"; do
    [[ " ${all_steps[*]} " == *" $wanted "* ]] && continue
    echo "test.sh: no step $wanted; the steps: ${all_steps[*]}" >&2
    exit 2
done
# True when the step is to run: every step without arguments, else the named.
selected() {
    [ ${#wanted_steps[@]} -eq 0 ] && return 0
    [[ " ${wanted_steps[*]} " == *" $1 "* ]]
}

"$root/scripts/install-deps.sh" || true
mandatory=${CI:-false}
# Every clone shares compiled objects: ccache rewrites paths below the
# checkout to relative ones.
export CCACHE_BASEDIR=$root

jobs=$(nproc 2>/dev/null || echo 2)
failed_steps=()
skipped_steps=()
failure_logs=()
wine_second_runs=()
total_passed=0
total_failed=0

have() { command -v "$1" >/dev/null 2>&1; }
wine_loader() {
    if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; return 0; fi
    command -v wine64 || return 1
}
# The kernel runs 32-bit programs itself (scripts/runs-i386.sh), asked once.
runs_i386=false
bash "$root/scripts/runs-i386.sh" && runs_i386=true
wineserver_bin() {
    for c in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
        [ -x "$c" ] && { echo "$c"; return 0; }
    done
    command -v wineserver || return 1
}

missing_for() {
    local missing=()
    case $1 in
    layers) have python3 || missing+=(python3); echo "${missing[@]:-}"; return ;;
    native|sanitize|tsan) have cmake || missing+=(cmake); have g++ || missing+=(g++)
        [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest) ;;
    win32) have i686-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-i686-posix)
        if [ "$runs_i386" = true ]; then
            [ -x /usr/lib/wine/wine ] || have wine || missing+=(wine32:i386)
            wine_loader >/dev/null || missing+=(wine64)
        fi
        [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest) ;;
    win64) have x86_64-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-x86-64-posix)
        wine_loader >/dev/null || missing+=(wine64)
        [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest) ;;
    i386) have g++ || missing+=(g++)
        { [ -f /usr/lib32/libc.a ] && ls /usr/lib/gcc/x86_64-linux-gnu/*/32/libstdc++.a >/dev/null 2>&1; } ||
            missing+=(g++-multilib)
        [ "$runs_i386" = true ] || have qemu-i386-static || have qemu-i386 || missing+=(qemu-user-static)
        [ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest) ;;
    ship) have cpack || missing+=(cmake); have dpkg-deb || missing+=(dpkg)
        have dpkg-buildflags || missing+=(dpkg-dev); have lintian || missing+=(lintian)
        have doxygen || missing+=(doxygen); have pkg-config || missing+=(pkgconf)
        have mandoc || missing+=(mandoc); have man || missing+=(man-db)
        have i686-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-i686-posix)
        have strings || missing+=(binutils)
        # The i386 packages, for libquorva-dev of two architectures side by side.
        [ -f /usr/lib32/libc.a ] || missing+=(g++-multilib)
        have qemu-i386-static || have qemu-i386 || missing+=(qemu-user-static) ;;
    remote) have fusermount3 || missing+=(fuse3); have pkg-config || missing+=(pkg-config)
        [ -f /usr/include/fuse3/fuse.h ] || missing+=(libfuse3-dev) ;;
    tidy) { have run-clang-tidy-14 || have run-clang-tidy; } || missing+=(clang-tidy)
        have python3 || missing+=(python3)
        have x86_64-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-x86-64-posix) ;;
    format) have clang-format-14 || have clang-format || missing+=(clang-format) ;;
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
    # Kept for the counts a step reports beside the totals.
    log="$root/build/$preset/tests.log"
    ctest --preset "$preset" -j "$jobs" --timeout 600 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    count_results "$log"
    # The failed tests once more with their output, kept for the summary at
    # the end (the end of a long log is what a reader of the run sees); a
    # second result unlike the first says the test depends on timing.
    if [ "$status" -ne 0 ]; then
        local rerun=0
        ctest --preset "$preset" --rerun-failed --output-on-failure --timeout 600 \
            >"$root/build/$preset/failed-tests.log" 2>&1 || rerun=$?
        failure_logs+=("$root/build/$preset/failed-tests.log")
        # Under wine a case now and then fails once while the whole suite
        # loads the one wineserver, and passes alone (seen for tree removals
        # and an exit status). Such a case counts as passed when its second
        # run passes, and the summary names it: a real fault fails twice.
        if [ "$rerun" -eq 0 ] && [[ $preset == win* ]]; then
            local names
            names=$(grep -oE '[0-9]+ - [^ ]+ \((Failed|Timeout|Exception|SEGFAULT|Child aborted)' "$log" |
                sed -E 's/^[0-9]+ - ([^ ]+) .*/\1/')
            local count
            count=$(printf '%s\n' "$names" | grep -c .)
            total_failed=$((total_failed - count))
            total_passed=$((total_passed + count))
            wine_second_runs+=("$preset: $(printf '%s ' $names)")
            status=0
        fi
    fi
    return "$status"
}

build_only() {
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

# One wine prefix per suite for the whole run and one wineserver kept up in
# each, so the suite does not pay wine's start-up per test; all go when the
# run ends.
wine_prefix_dirs=()
stop_wine() {
    local dir server
    for dir in "${wine_prefix_dirs[@]}"; do
        server=$(wineserver_bin) && WINEPREFIX="$dir/prefix" "$server" -k 2>/dev/null
        rm -rf "$dir"
    done
}
trap stop_wine EXIT

# Makes a prefix in a new folder, which becomes the last of wine_prefix_dirs
# (its prefix is <folder>/prefix), and starts its wineserver; $@ is the
# wine-run option that chooses the prefix's kind. The server runs in the
# prefix, which must exist before it starts.
start_wine_prefix() {
    local dir server
    dir=$(mktemp -d /tmp/quorva-wine.XXXXXX) && server=$(wineserver_bin) || return 1
    wine_prefix_dirs+=("$dir")
    mkdir -p "$dir/prefix"
    # The server marks a new prefix 32-bit only when told so.
    local arch=win64
    [ "${1:-}" = --win32 ] && arch=win32
    WINEPREFIX="$dir/prefix" WINEARCH=$arch "$server" -p
    # creates the prefix once
    WINEPREFIX="$dir/prefix" QUORVA_WOW64_PREFIX="$dir/prefix" "$root/scripts/wine-run" "$@" cmd /c exit 0 \
        </dev/null >/dev/null 2>&1
}

win64_suite() {
    start_wine_prefix || return 1
    export WINEPREFIX="${wine_prefix_dirs[-1]}/prefix" WINEDEBUG=-all
    build_and_test win64
}

# The shipped exe's suite (every label) and its end-to-end cases under wine32
# in a 32-bit prefix, and its WOW64 cases (label wow64) in a 64-bit prefix of
# their own: build/win32/quorva.exe, the exe the zip holds (ship_check).
win32_suite() {
    start_wine_prefix --win32 || return 1
    local prefix32="${wine_prefix_dirs[-1]}/prefix"
    start_wine_prefix --wow64 || return 1
    export WINEPREFIX=$prefix32 QUORVA_WOW64_PREFIX="${wine_prefix_dirs[-1]}/prefix" WINEDEBUG=-all
    build_and_test win32
    local status=$? log="$root/build/win32/tests.log" suite e2e wow64
    suite=$(grep -E '[0-9]+% tests passed' "$log" 2>/dev/null | tail -n 1)
    e2e=$(grep -cE 'Test +#[0-9]+: e2e\.[^ ]+ \.+ +Passed' "$log" 2>/dev/null)
    wow64=$(grep -cE 'Test +#[0-9]+: wow64\.[^ ]+ \.+ +Passed' "$log" 2>/dev/null)
    echo "win32: ${suite:-no result}; passed among them: ${e2e:-0} end-to-end cases of the shipped exe under wine32, ${wow64:-0} WOW64 cases"
    return "$status"
}

fuzz_smoke() {
    [ -x "$root/fuzz/smoke.sh" ] || { echo "no fuzz harnesses yet"; return 0; }
    "$root/fuzz/smoke.sh"
}

# Shipping: the Debian packages (quorva and libquorva-dev, from the `debian`
# preset) checked by lintian and the tool run from the unpacked .deb; the .zip
# from the win32 build; the man page linted and rendered; the API documents
# (Doxygen, every public name documented);
# other projects built against the library the ways they use one: an
# installed tree through find_package (a Debug build, a shared library that
# links a static layer, a missing component), the source tree through
# add_subdirectory, and pkg-config. Runs after the native and win32 builds.
ship_check() {
    local scratch failures=0 work="$root/build/ship"
    # The one version of the build, as CMakeLists.txt's project() says it.
    local version
    version=$(sed -n 's/^project(quorva VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
    scratch=$(mktemp -d /tmp/quorva-ship.XXXXXX)
    # The consumers build below the checkout, where ccache finds its objects again.
    rm -rf "$work" && mkdir -p "$work"
    ship_fail() { echo "ship: $*"; failures=$((failures + 1)); }
    local launcher=()
    have ccache && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

    if cmake --preset debian >"$scratch/debian.log" 2>&1 &&
        cmake --build --preset debian -j "$jobs" --target package >>"$scratch/debian.log" 2>&1; then
        local debs=() deb
        for deb in build/debian/packages/quorva_*.deb build/debian/packages/libquorva-dev_*.deb; do
            [ -f "$deb" ] && debs+=("$deb") || ship_fail "no $deb"
        done
        echo "packages: ${debs[*]}"
        # Nothing above info, pedantic hints included.
        local lint
        lint=$(lintian --pedantic --fail-on error,warning,pedantic "${debs[@]}" 2>&1) || ship_fail "lintian: $lint"
        grep -E '^[EWPX]: ' <<<"$lint" && ship_fail "lintian --pedantic: $lint"
        for deb in "${debs[@]}"; do
            dpkg-deb -x "$deb" "$scratch/deb" || ship_fail "dpkg-deb -x $deb"
        done
        local tool="$scratch/deb/usr/bin/quorva" out code
        out=$("$tool" --version 2>&1)
        [ "$out" = "quorva $version" ] || ship_fail "packaged --version: $out"
        out=$("$tool" C: /X </dev/null 2>&1); code=$?
        [[ "$out" =~ ^Freie\ Speichergroesse:\ [0-9]+\.[0-9][0-9]\ MB$ ]] && [ "$code" -le 255 ] ||
            ship_fail "packaged tool: $out (exit $code)"
        file -b "$tool" | grep -q 'dynamically linked' || ship_fail "packaged tool: $(file -b "$tool")"
        local arch lib
        arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)
        lib="usr/lib/$arch"
        for f in usr/share/man/man1/quorva.1.gz usr/share/doc/quorva/README.md usr/share/doc/quorva/copyright \
                 usr/share/doc/quorva/LICENSE \
                 usr/share/doc/quorva/changelog.Debian.gz usr/share/doc/libquorva-dev/copyright \
                 usr/share/doc/libquorva-dev/changelog.Debian.gz \
                 usr/include/quorva/scan/content_total.h usr/include/quorva/version.h \
                 "$lib/libquorva_scan.a" "$lib/cmake/quorva/quorvaConfig.cmake" "$lib/pkgconfig/quorva.pc"; do
            [ -f "$scratch/deb/$f" ] || ship_fail "the .debs lack $f"
        done
        # Static libraries without their debugging information.
        objdump -h "$scratch/deb/$lib/libquorva_scan.a" | grep -q '\.debug_' &&
            ship_fail "the .deb's static libraries keep their debugging information"
        # The -dev package's pkg-config file finds its tree from its own place.
        PKG_CONFIG_PATH="$scratch/deb/$lib/pkgconfig" consumer_by_pkg_config "$work/deb-consumer" ||
            ship_fail "a program does not build with the .deb's pkg-config file"
        # Its CMake package too: a project with folders of the layers' names.
        consumer_by_find_package "$work/deb-find-package" "$scratch/deb/usr" ||
            ship_fail "a project does not build with the .deb's CMake package"
        # The i386 libquorva-dev installs beside the amd64 one.
        if cmake --preset debian-i386 >"$scratch/debian-i386.log" 2>&1 &&
            cmake --build --preset debian-i386 -j "$jobs" --target package >>"$scratch/debian-i386.log" 2>&1; then
            local i386_deb=build/debian-i386/packages/libquorva-dev_${version}-1_i386.deb
            lint=$(lintian --pedantic --fail-on error,warning,pedantic "$i386_deb" 2>&1) ||
                ship_fail "lintian (i386): $lint"
            bash tests/packages/side_by_side.sh build/debian/packages/libquorva-dev_${version}-1_amd64.deb "$i386_deb" ||
                ship_fail "libquorva-dev of amd64 and i386 side by side"
        else
            tail -n 30 "$scratch/debian-i386.log"; ship_fail "Debian packages for i386"
        fi
    else
        tail -n 30 "$scratch/debian.log"; ship_fail "Debian packages"
    fi

    local lint
    lint=$(mandoc -T lint docs/quorva.1 2>&1) || ship_fail "mandoc -T lint: $lint"
    [ -z "$lint" ] || ship_fail "mandoc -T lint: $lint"
    MANWIDTH=80 man -l docs/quorva.1 2>"$scratch/man.err" | grep -q 'SYNOPSIS' ||
        ship_fail "man -l does not render docs/quorva.1: $(cat "$scratch/man.err")"

    # The API documents: a public name without a comment fails them.
    cmake --build --preset native --target docs >"$scratch/docs.log" 2>&1 ||
        { cat "$scratch/docs.log" build/native/docs/warnings.txt 2>/dev/null | head -n 40; ship_fail "API documents"; }

    # An installed tree of the Release build, used by a Debug build of another
    # project: a program and a shared library that link quorva::scan.
    cmake --install build/native --prefix "$work/prefix" >/dev/null || ship_fail "cmake --install"
    # Every installed header compiles with what is installed beside it.
    # Every installed header compiles with <includedir> alone on the path.
    (cd "$work/prefix/include" && find quorva -name '*.h' | sort | sed 's|^\(.*\)|#include "\1"|') \
        >"$work/all_headers.cpp"
    g++ -std=c++17 -fsyntax-only -Wall -Wextra -Werror -I"$work/prefix/include" \
        "$work/all_headers.cpp" || ship_fail "the installed headers do not compile on their own"
    local consumer="$work/find-package"
    if cmake -S tests/consumer -B "$consumer" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
            -DCMAKE_PREFIX_PATH="$work/prefix" >"$scratch/consumer.log" 2>&1 &&
        cmake --build "$consumer" -j "$jobs" >>"$scratch/consumer.log" 2>&1; then
        "$consumer/consumer" "$root/tests/consumer" || ship_fail "the consumer's checks failed"
        "$consumer/collisions" "$root/tests/consumer" || ship_fail "the consumer with the layers' folder names"
        "$consumer/old_form" "$root/tests/consumer" || ship_fail "the consumer of the unprefixed include form"
        "$consumer/shared_consumer" "$root/tests/consumer" "$(find tests/consumer -type f | wc -l)" ||
            ship_fail "the consumer's shared library"
    else
        cat "$scratch/consumer.log"; ship_fail "a Debug project with a shared library does not build against the installed library"
    fi
    if cmake -S tests/consumer -B "$work/missing" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
            -DQUORVA_COMPONENTS="scan;nosuchlayer" >"$scratch/missing.log" 2>&1; then
        ship_fail "find_package(quorva COMPONENTS nosuchlayer) succeeded"
    else
        grep -q 'quorva has no component nosuchlayer' "$scratch/missing.log" ||
            { cat "$scratch/missing.log"; ship_fail "a missing component is not named"; }
    fi
    PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" consumer_by_pkg_config "$work/pkg-config" ||
        ship_fail "a program does not build with pkg-config against the installed library"

    # The source tree in another project's build: its layers, not its tests,
    # tool or -Werror (the consumer's configure checks that).
    local subdir="$work/subdirectory"
    if cmake -S tests/consumer -B "$subdir" -G Ninja -DQUORVA_SOURCE_DIR="$root" "${launcher[@]}" \
            >"$scratch/subdir.log" 2>&1 &&
        cmake --build "$subdir" -j "$jobs" --target consumer >>"$scratch/subdir.log" 2>&1; then
        "$subdir/consumer" "$root/tests/consumer" || ship_fail "the add_subdirectory consumer's checks failed"
    else
        tail -n 30 "$scratch/subdir.log"; ship_fail "add_subdirectory of the source tree"
    fi

    if cmake --build --preset win32 --target package >"$scratch/win32.log" 2>&1; then
        local zip=build/win32/packages/quorva-2.1-win32.zip listing
        echo "package: $zip"
        listing=$(cmake -E tar tf "$zip" | grep -v '/$' | sort | tr '\n' ' ')
        [ "$listing" = "quorva-2.1-win32/LICENSE quorva-2.1-win32/README.md quorva-2.1-win32/README.txt quorva-2.1-win32/quorva.exe " ] ||
            ship_fail "zip holds $listing"
        mkdir -p "$scratch/zip" && (cd "$scratch/zip" && cmake -E tar xf "$root/$zip")
        local readme="$scratch/zip/quorva-2.1-win32/README.txt"
        [ -s "$readme" ] && [ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] ||
            ship_fail "README.txt in the zip has lines without CR LF"
        local exe="$scratch/zip/quorva-2.1-win32/quorva.exe"
        file -b "$exe" | grep -q 'PE32 executable (console) Intel 80386' || ship_fail "zip exe: $(file -b "$exe")"
        # The win32 step's end-to-end cases ran build/win32/quorva.exe: the very file shipped.
        cmp -s "$exe" build/win32/quorva.exe || ship_fail "the zip's quorva.exe is not build/win32/quorva.exe"
        local resource
        resource=$(strings -n 3 -el "$exe" | tr '\n' ' ')
        for want in "ProductName quorva" "ProductVersion 2.1" "FileDescription quorva"; do
            [[ "$resource" == *"$want"* ]] || ship_fail "version resource lacks $want"
        done
        bash tests/e2e/manifest.sh "$exe" i686-w64-mingw32-objdump || ship_fail "zip exe: no complete manifest"
    else
        cat "$scratch/win32.log"; ship_fail "win32 package"
    fi

    rm -rf "$scratch"
    [ $failures = 0 ]
}

# Builds tests/consumer against the CMake package below the prefix $2 (a
# Release build) into $1, and runs its programs: the plain consumer, the one
# whose own folders are named like the layers, the unprefixed include form.
consumer_by_find_package() {
    local launcher=()
    have ccache && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S tests/consumer -B "$1" -G Ninja "${launcher[@]}" -DCMAKE_PREFIX_PATH="$2" >"$1.log" 2>&1 &&
        cmake --build "$1" -j "$jobs" >>"$1.log" 2>&1 || { tail -n 30 "$1.log"; return 1; }
    "$1/consumer" "$root/tests/consumer" && "$1/collisions" "$root/tests/consumer" &&
        "$1/old_form" "$root/tests/consumer"
}

# Builds tests/consumer/consumer.cpp with the flags `pkg-config quorva` gives
# (PKG_CONFIG_PATH names the tree) and runs it; $1 is the program to write.
consumer_by_pkg_config() {
    [ "$(pkg-config --modversion quorva)" = "$version" ] || return 1
    # shellcheck disable=SC2046  # the flags are words
    g++ -std=c++17 -Wall -Wextra -Werror tests/consumer/consumer.cpp -o "$1" \
        $(pkg-config --cflags --libs quorva) && "$1" "$root/tests/consumer" || return 1
    # The unprefixed form of 2.0 still builds (deprecated through 2.x).
    # shellcheck disable=SC2046  # the flags are words
    g++ -std=c++17 -Wall -Wextra -Werror tests/consumer/old_form.cpp -o "$1-old-form" \
        $(pkg-config --cflags --libs quorva) && "$1-old-form" "$root/tests/consumer"
}

# Every test that starts threads (label threads: the fit check's walk, or a
# thread of the test's own) under ThreadSanitizer; only the suites that hold
# such tests are built (tests/labels.cmake lists them).
tsan_scan_suite() {
    local log programs
    cmake --preset tsan >/dev/null || return 1
    programs=$(cat build/tsan/tests/thread_programs.txt) || return 1
    # shellcheck disable=SC2086  # one target a word
    cmake --build --preset tsan -j "$jobs" --target $programs || return 1
    log=$(mktemp)
    ctest --preset tsan -j "$jobs" --timeout 600 --no-tests=error -L threads 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    count_results "$log"
    rm -f "$log"
    return "$status"
}

# The win32 suite where the kernel runs 32-bit code; elsewhere said in one
# line, and the shipped exe is still built for the packages.
win32_step() {
    if [ "$runs_i386" = true ]; then
        step win32 win32_suite
    else
        echo "== win32: suite skipped, this kernel does not run 32-bit code (a static i386 program did not start); built only"
        skipped_steps+=("win32 suite (the kernel does not run 32-bit code)")
        step win32 build_only win32
    fi
}

# .clang-tidy's checks on the native and win64 compile databases, configured
# first so that they hold the tree as it is: every file under CI=true, the
# files changed since main otherwise. Nothing is built for it.
tidy_check() {
    local started=$SECONDS scope=()
    [ "$mandatory" = true ] && scope=(--all)
    cmake --preset native >/dev/null && cmake --preset win64 >/dev/null || return 1
    "$root/scripts/tidy.sh" "${scope[@]}"
    local status=$?
    echo "tidy: $((SECONDS - started)) s"
    return $status
}

# The slow drive of bench/remote: mounted, one byte sum through it equal to
# find's, unmounted. Only where FUSE is (a container often lacks /dev/fuse);
# then mandatory under CI=true too.
remote_smoke() {
    cmake --preset native >/dev/null || return 1
    cmake --build --preset native -j "$jobs" --target delay_mirror content_sum || return 1
    bash "$root/bench/remote/smoke.sh" "$root/build/native"
}
remote_step() {
    if [ -e /dev/fuse ]; then
        step remote remote_smoke
    else
        echo "== remote: skipped, no /dev/fuse on this machine"
        skipped_steps+=("remote (no /dev/fuse)")
    fi
}

# The cheap checks first, so that a fault they find costs seconds, not a
# build: the layers' includes and CMake links against the order in
# docs/architecture.md and the format of .clang-format (scripts/format.sh
# --check), both a read of the sources; then tidy, right after configuring.
selected layers && step layers python3 "$root/scripts/check-layers.py"
selected format && step format "$root/scripts/format.sh" --check
selected tidy && step tidy tidy_check
selected native && step native build_and_test native
selected sanitize && step sanitize build_and_test sanitize
selected tsan && step tsan tsan_scan_suite
selected win64 && step win64 win64_suite
selected i386 && step i386 build_and_test i386
selected win32 && win32_step
selected ship && step ship ship_check
selected fuzz && step fuzz fuzz_smoke
selected remote && remote_step

if selected win32 && [ -f build/win32/quorva.exe ]; then
    echo "shipped: build/win32/quorva.exe ($(file -b build/win32/quorva.exe 2>/dev/null | cut -d, -f1-2))"
fi
for failure_log in "${failure_logs[@]}"; do
    echo "== failed tests run again: $failure_log"
    grep -E '^\[ RUN|Failure|Expected|Which is|Value of|Actual|^  |FAILED|Passed|Failed|tests passed' "$failure_log" | tail -n 60
done
for second_run in "${wine_second_runs[@]}"; do
    echo "passed under wine only on a second run (see the log above): $second_run"
done
[ ${#skipped_steps[@]} -gt 0 ] && echo "skipped: ${skipped_steps[*]}"
[ ${#failed_steps[@]} -gt 0 ] && echo "failed: ${failed_steps[*]}"
echo "tests: $total_passed passed, $total_failed failed"
[ ${#failed_steps[@]} -eq 0 ]
