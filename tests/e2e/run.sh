#!/usr/bin/env bash
# End-to-end runs of the built tool: stdout byte for byte, stderr and exit code,
# as a batch file or a shell script sees them.
#
#   run.sh <case> <tool> [runner...]
#
# With a runner (scripts/wine-run) the Windows exe runs under wine64: lines end
# in CR LF as the Windows C runtime writes them, drive letters are wine's, and
# wine hands an exit code to POSIX modulo 256. Exit 77 means skipped.
set -u
case_name=$1
tool=$2
shift 2
runner=("$@")

windows=0
[ ${#runner[@]} -gt 0 ] && windows=1
nl=$'\n'
[ $windows = 1 ] && nl=$'\r\n'

work=$(mktemp -d /tmp/quorva-e2e.XXXXXX)
mounts=()
links=()
cleanup() {
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
    for l in "${links[@]}"; do rm -f "$l"; done
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP [$case_name]: $*"; exit 77; }

# Runs the tool without a terminal (new session) and standard input from
# $stdin_file; fills $out, $err and $code.
stdin_file=/dev/null
run() {
    set +e
    setsid -w "${runner[@]}" "$tool" "$@" <"$stdin_file" >"$work/out" 2>"$work/err"
    code=$?
    set -e
    out=$(cat "$work/out"; printf x); out=${out%x}
    err=$(cat "$work/err"; printf x); err=${err%x}
}

expect_out() { [ "$out" == "$1" ] || fail "stdout $(printf %q "$out"), expected $(printf %q "$1")"; }
expect_err_empty() { [ -z "$err" ] || fail "unexpected stderr $(printf %q "$err")"; }
expect_code() {
    local want=$1
    [ $windows = 1 ] && want=$((want % 256))
    [ "$code" == "$want" ] || fail "exit code $code, expected $want"
}

need_root() { [ "$(id -u)" = 0 ] || skip "needs root to mount a tmpfs of exact size"; }

# Maps a free drive letter to a directory: the environment on POSIX, a
# dosdevices link in the wine prefix for the Windows build.
map_drive() {
    local letter=$1 dir=$2
    if [ $windows = 1 ]; then
        local prefix=${WINEPREFIX:-$(dirname "$0")/../../build/win64/wineprefix}
        mkdir -p "$prefix/dosdevices"
        local link="$prefix/dosdevices/${letter,,}:"
        ln -sfn "$dir" "$link"
        links+=("$link")
    else
        export "QUORVA_DRIVE_${letter^^}=$dir"
    fi
}

mount_tmpfs() {
    local dir=$1 size=$2
    mkdir -p "$dir"
    mount -t tmpfs -o "size=$size" quorva-test "$dir" || skip "mount of a tmpfs failed"
    mounts+=("$dir")
}

usage_text="${nl}QUORVA.EXE V2.0, (c) quorva-Entwickler${nl}\
${nl}Programmaufruf : quorva.exe <Laufwerksbuchstabe> [Parameter (optional)]${nl}${nl}\
          'quorva.exe' ermittelt die freie Speichergroesse${nl}\
          des angegebenen Laufwerkes${nl}\
${nl}\
          Der Rueckgabewert ist die Speichergroesse in MB${nl}\
${nl}\
          [Parameter (optional)]${nl}\
          /P=<Pfad> es wird ueberprueft ob der Inhalt des ${nl}\
               angegebenen Pfades auf das Laufwerk passt.${nl}\
               Rueckgabewert 0 oder 1.${nl}\
               0 .. passt, 1 .. passt nicht.${nl}\
          /X   ohne abschliessende Eingabeaufforderung.${nl}"

# A report line's megabytes and the exit code must agree: truncation of the
# printed value's exact source, so the code is the integer part or one less.
check_report_line() {
    [[ "$out" =~ ^Freie\ Speichergroesse:\ ([0-9]+)\.([0-9][0-9])\ MB${nl}$ ]] ||
        { fail "report line $(printf %q "$out")"; return; }
    local whole=${BASH_REMATCH[1]} want
    want=$whole
    [ $windows = 0 ] && [ "$whole" -gt 255 ] && want=255
    if [ "$code" != "$((want % 256))" ] && [ "$code" != "$(((want - 1) % 256))" ]; then
        fail "exit code $code does not match $whole MB"
    fi
}

set -e
case $case_name in
usage)
    run
    expect_out "$usage_text"; expect_err_empty; expect_code 0
    # The usage run waits for a key and goes on after one byte of input.
    printf 'ab' >"$work/keys"; stdin_file="$work/keys"
    run
    expect_out "$usage_text"; expect_code 0
    ;;
report)
    printf 'k' >"$work/keys"; stdin_file="$work/keys"
    run C:
    check_report_line; expect_err_empty
    [[ "$out" == *QUORVA* ]] && fail "banner printed in a report run"
    ;;
report_x)
    for option in /X /x /xanything /XYZ; do
        run C "$option"
        check_report_line; expect_err_empty
    done
    run c:\\ /Xtra /unknown
    check_report_line
    ;;
option_first)
    # "/X" is taken as the drive letter "/", which names no drive; "C:" is
    # an unknown option. The run reports 0.00 MB and still waits for a key.
    run /X C:
    expect_out "Freie Speichergroesse: 0.00 MB${nl}"; expect_code 0
    [[ "$err" == Fehler:* ]] || fail "no message on stderr: $(printf %q "$err")"
    ;;
empty_p)
    run C: /P= /X
    check_report_line; expect_err_empty
    ;;
long_argument)
    long=$(printf 'a%.0s' $(seq 1 700))
    run C: "/P=C:\\$long" /X
    expect_out ""; expect_code 1
    [[ "$err" == *"/P="*"599 Zeichen"* ]] || fail "no refusal on stderr: $(printf %q "$err")"
    ;;
unmapped_drive)
    run Q: /X
    expect_out "Freie Speichergroesse: 0.00 MB${nl}"; expect_code 0
    [ "$err" == "Fehler: Laufwerk Q: ist nicht vorhanden oder nicht bereit, freie Speichergroesse 0.00 MB.${nl}" ] ||
        fail "stderr $(printf %q "$err")"
    ;;
tmpfs_exact)
    need_root
    mount_tmpfs "$work/m" 10m
    map_drive R "$work/m"
    run R: /X
    expect_out "Freie Speichergroesse: 10.00 MB${nl}"; expect_err_empty; expect_code 10
    ;;
tmpfs_saturated)
    need_root
    mount_tmpfs "$work/m" 300m
    map_drive R "$work/m"
    run r /X
    expect_out "Freie Speichergroesse: 300.00 MB${nl}"; expect_err_empty
    if [ $windows = 1 ]; then expect_code 300; else expect_code 255; fi
    ;;
*)
    echo "unknown case $case_name"; exit 2 ;;
esac

[ $failures = 0 ] || exit 1
echo "PASS [$case_name]"
