#!/usr/bin/env bash
# Installs what the build and the test suites need, on Debian or Ubuntu, as
# root. Elsewhere it only says what it would install.
#   install-deps.sh         everything: every preset, wine64, qemu-i386, the fuzzers,
#                           FUSE for the slow drive of bench/remote, the FAT, exFAT and
#                           NTFS drivers and formatters of the /C image tests and bench/allocation,
#                           and wine32 (i386 multiarch) where the kernel runs 32-bit code
#   install-deps.sh native  just the host build of the tool
set -u
packages=(cmake ninja-build g++ ccache)
if [ "${1:-all}" != native ]; then
    packages+=(googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 clang clang-tidy clang-format
               libclang-rt-14-dev file dpkg-dev binutils mandoc man-db g++-multilib qemu-user-static
               lintian doxygen pkgconf libfuse3-dev fuse3 tmux
               fusefat exfat-fuse exfatprogs ntfs-3g mtools dosfstools e2fsprogs)
fi
# The number texts are checked under a German locale (decimal comma), which
# a fresh system does not have: generated once, as root, with the locales package.
german_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' && return 0
    if [ "$(id -u)" != 0 ]; then
        echo "missing locale de_DE.UTF-8 (as root: localedef -i de_DE -f UTF-8 de_DE.UTF-8)" >&2
        return 1
    fi
    if ! command -v localedef >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
        apt-get update -qq >/dev/null
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends locales >/dev/null
    fi
    if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null 2>&1; then
        sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
        locale-gen >/dev/null
    else
        localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
}
[ "${1:-all}" != native ] && german_locale
# wine32 runs the shipped 32-bit exe and its suite; it is an i386 package,
# which apt offers once dpkg knows the architecture. Only where the kernel
# runs 32-bit code (scripts/runs-i386.sh): elsewhere it could not start.
if [ "${1:-all}" != native ] && command -v dpkg >/dev/null 2>&1 &&
    bash "$(dirname "${BASH_SOURCE[0]}")/runs-i386.sh"; then
    packages+=(wine32:i386)
    if ! dpkg --print-foreign-architectures | grep -qx i386 && ! dpkg -s wine32:i386 >/dev/null 2>&1; then
        if [ "$(id -u)" = 0 ]; then
            dpkg --add-architecture i386
        else
            echo "missing architecture i386 (as root: dpkg --add-architecture i386)" >&2
        fi
    fi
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
