#!/usr/bin/env bash
# Exit 0 when this machine's kernel runs 32-bit x86 programs itself, 1 when
# it cannot. Decided by running the smallest static i386 program (96 bytes:
# exit(42) through int 0x80), written here byte for byte, so no compiler,
# library or emulator is needed for the answer; a kernel's version tells
# nothing (IA32 emulation is a build and boot option).
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorva-i386.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
probe=$dir/exit42
{
    # ELF header: 32-bit, little-endian, executable, i386, entry 0x08048054.
    printf '\177ELF\1\1\1\0\0\0\0\0\0\0\0\0\2\0\3\0\1\0\0\0\124\200\4\10\64\0\0\0\0\0\0\0\0\0\0\0\64\0\40\0\1\0\0\0\0\0\0\0'
    # One loadable segment of the whole 96 bytes at 0x08048000, read and execute.
    printf '\1\0\0\0\0\0\0\0\0\200\4\10\0\200\4\10\140\0\0\0\140\0\0\0\5\0\0\0\0\20\0\0'
    # mov eax, 1; mov ebx, 42; int 0x80
    printf '\270\1\0\0\0\273\52\0\0\0\315\200'
} >"$probe"
chmod 755 "$probe"
"$probe" 2>/dev/null
[ $? = 42 ]
