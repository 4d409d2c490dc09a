#!/usr/bin/env bash
# Installs what the build and the test suites need, on Debian or Ubuntu, as
# root. Elsewhere it only says what it would install.
#   install-deps.sh         everything: every preset, wine64, qemu-i386, the fuzzers,
#                           FUSE for the slow drive of bench/remote
#   install-deps.sh native  just the host build of the tool
set -u
packages=(cmake ninja-build g++ ccache)
if [ "${1:-all}" != native ]; then
    packages+=(googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 clang
               libclang-rt-14-dev file dpkg-dev binutils mandoc man-db g++-multilib qemu-user-static
               libfuse3-dev fuse3 pkg-config)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "missing packages (install them as root with apt-get): ${missing[*]}" >&2
    exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
# A version-specific package that this release lacks must not stop the rest.
if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    for p in "${missing[@]}"; do
        apt-get install -y -qq --no-install-recommends "$p" >/dev/null || echo "could not install $p" >&2
    done
fi
