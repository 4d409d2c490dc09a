#!/usr/bin/env bash
# The libquorva-dev packages of two architectures installed side by side, as
# Multi-Arch: same promises: both go into one dpkg database (a private one,
# below a temporary root, so the machine's own stays as it is), the shared
# files (headers, papers) being the same bytes and the libraries apart in
# /usr/lib/<multiarch>.
#
#   side_by_side.sh <libquorva-dev amd64 .deb> <libquorva-dev i386 .deb>
set -u
amd64=$1
i386=$2
work=$(mktemp -d /tmp/quorva-side-by-side.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [side_by_side]: $*"; failures=$((failures + 1)); }

for deb in "$amd64" "$i386"; do
    [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] || fail "$deb: Multi-Arch is '$(dpkg-deb -f "$deb" Multi-Arch)'"
done
admin=$work/admin
mkdir -p "$admin/info" "$admin/updates" "$work/root"
: >"$admin/status"
: >"$admin/available"
dpkg --admindir="$admin" --add-architecture i386
if ! dpkg --admindir="$admin" --instdir="$work/root" --force-not-root --force-script-chrootless \
        -i "$amd64" "$i386" >"$work/dpkg.log" 2>&1; then
    cat "$work/dpkg.log"
    fail "dpkg does not install both"
fi
installed=$(dpkg-query --admindir="$admin" -W -f '${Package}:${Architecture} ${db:Status-Abbrev}\n' | sort)
[ "$installed" = "libquorva-dev:amd64 ii 
libquorva-dev:i386 ii " ] || fail "installed: $(printf %q "$installed")"
for arch in x86_64-linux-gnu i386-linux-gnu; do
    [ -f "$work/root/usr/lib/$arch/libquorva_scan.a" ] || fail "no /usr/lib/$arch/libquorva_scan.a"
    [ -f "$work/root/usr/lib/$arch/pkgconfig/quorva.pc" ] || fail "no /usr/lib/$arch/pkgconfig/quorva.pc"
done
objdump -f "$work/root/usr/lib/i386-linux-gnu/libquorva_scan.a" | grep -q 'file format elf32-i386' ||
    fail "the i386 libraries are not i386 code"

[ $failures = 0 ] || exit 1
echo "PASS [side_by_side]"
