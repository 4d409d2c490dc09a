#!/usr/bin/env bash
# End-to-end runs of the built tool: stdout byte for byte, stderr and exit code,
# as a batch file or a shell script sees them.
#
#   run.sh <case> <tool> [runner...]
#
# The runner, when given, starts the tool: scripts/wine-run runs the Windows
# exe under wine (wine64, or with --win32 the 32-bit exe under wine32, with
# --wow64 under WOW64 in a 64-bit prefix), where lines end in CR LF as the
# Windows C runtime writes them, drive letters are wine's, and wine hands an
# exit code to POSIX modulo 256; an emulator (qemu-i386-static) runs a 32-bit
# Linux tool, which behaves as the host's. Exit 77 means skipped.
set -u
case_name=$1
tool=$2
shift 2
runner=("$@")

windows=0
[[ "$tool" == *.exe ]] && windows=1
nl=$'\n'
[ $windows = 1 ] && nl=$'\r\n'

work=$(mktemp -d /tmp/quorva-e2e.XXXXXX)
mounts=()
links=()
# Folders a case made outside $work (in the wine prefix's system folders).
folders=()
cleanup() {
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
    for l in "${links[@]}"; do rm -f "$l"; done
    for f in "${folders[@]}"; do rm -rf "$f"; done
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
as_user=()
run() {
    set +e
    setsid -w "${as_user[@]}" "${runner[@]}" "$tool" "$@" <"$stdin_file" >"$work/out" 2>"$work/err"
    code=$?
    set -e
    out=$(cat "$work/out"; printf x); out=${out%x}
    err=$(cat "$work/err"; printf x); err=${err%x}
}

expect_out() { [ "$out" == "$1" ] || fail "stdout $(printf %q "$out"), expected $(printf %q "$1")"; }
expect_err_empty() { [ -z "$err" ] || fail "unexpected stderr $(printf %q "$err")"; }
# The status POSIX sees of a Windows exit code: its low 8 bits, except that
# wine turns a code whose low 8 bits are 0 into 1 (256 must not read as success).
wine_status() {
    local low=$(($1 % 256))
    [ "$low" = 0 ] && [ "$1" != 0 ] && low=1
    echo "$low"
}
expect_code() {
    local want=$1
    [ $windows = 1 ] && want=$(wine_status "$want")
    [ "$code" == "$want" ] || fail "exit code $code, expected $want"
}

need_root() { [ "$(id -u)" = 0 ] || skip "needs root to mount a tmpfs of exact size"; }

# Maps a free drive letter to a directory: the environment on POSIX, a
# dosdevices link in the wine prefix for the Windows build.
map_drive() {
    local letter=$1 dir=$2
    if [ $windows = 1 ]; then
        local prefix
        prefix=$("${runner[@]}" --prefix)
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

# The verdict lines for a free space text such as "10.00 MB".
expect_fits() { expect_out "Freie Speichergroesse: $1 ... Pfad passt auf das Laufwerk${nl}"; }
expect_does_not_fit() { expect_out "Freie Speichergroesse: $1 ... Pfad passt nicht auf das Laufwerk${nl}"; }

# Content for /P= in a folder of its own, mapped to the drive letter S: so
# that the same paths serve the POSIX and the Windows build.
content=$work/content
content_drive() {
    mkdir -p "$content"
    map_drive S "$content"
}
# A file of exactly the given size; sparse, so that gigabytes cost nothing.
sized_file() {
    mkdir -p "$(dirname "$1")"
    truncate -s "$2" "$1"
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

# The help forms add what the usage text does not name; the drive mapping
# only where drive letters are the tool's own (POSIX).
help_text="${usage_text}\
          /C   mit /P=: jede Datei zaehlt, wie viel sie auf dem Laufwerk${nl}\
               belegt (in ganzen Zuordnungseinheiten); eine Datei ab 4 GB${nl}\
               passt nicht auf FAT.${nl}\
          /S   mit /P=: Rueckgabewert 2, wenn die Pruefung unsicher ist:${nl}\
               Laufwerk fehlt oder nicht bereit, Pfad fehlt oder ist eine${nl}\
               Datei, Inhalt nicht lesbar, Schleife ausgelassen, Groesse${nl}\
               nur geschaetzt; die Meldung steht dann immer auf stderr.${nl}\
${nl}\
          quorva.exe --version   zeigt die Versionszeile.${nl}\
          quorva.exe /?          (auch -?, /h, -h, --help) zeigt diese Hilfe.${nl}\
${nl}\
          Umgebungsvariablen:${nl}\
          QUORVA_THREADS=<n>   so viele Threads lesen die Verzeichnisse${nl}\
               bei /P= (1 bis 64; 1 passt zu einer drehenden Festplatte).${nl}"
[ $windows = 0 ] && help_text="${help_text}\
          QUORVA_DRIVE_<X>=<Verzeichnis>   das Laufwerk X: ist dieses${nl}\
               Verzeichnis; ohne Zuordnung ist C: das Wurzelverzeichnis /${nl}\
               und jeder andere Buchstabe kein Laufwerk.${nl}"

# A report line's megabytes and the exit code must agree: truncation of the
# printed value's exact source, so the code is the integer part or one less.
check_report_line() {
    [[ "$out" =~ ^Freie\ Speichergroesse:\ ([0-9]+)\.([0-9][0-9])\ MB${nl}$ ]] ||
        { fail "report line $(printf %q "$out")"; return; }
    local whole=${BASH_REMATCH[1]} want
    want=$whole
    [ $windows = 0 ] && [ "$whole" -gt 255 ] && want=255
    local exact=$want below=$((want > 0 ? want - 1 : 0))
    if [ $windows = 1 ]; then exact=$(wine_status "$want"); below=$(wine_status "$below"); fi
    if [ "$code" != "$exact" ] && [ "$code" != "$below" ]; then
        fail "exit code $code does not match $whole MB"
    fi
}

set -e
case $case_name in
usage)
    run
    expect_out "$usage_text"; expect_err_empty; expect_code 0
    # The usage run waits for a key and goes on after one byte of input (on
    # POSIX; wine gives a run without a terminal no console window, and no
    # key wait: key_wait_nobody).
    printf 'ab' >"$work/keys"; stdin_file="$work/keys"
    run
    expect_out "$usage_text"; expect_code 0
    ;;
help)
    # Every help form prints the usage text and what it leaves out, and ends
    # with 0 at once; a key wait would take a byte of standard input.
    printf 'ab' >"$work/keys"; stdin_file="$work/keys"
    for form in '/?' '-?' /h /H -h -H --help --HELP; do
        run "$form"
        expect_out "$help_text"; expect_err_empty; expect_code 0
        run "$form" /X
        expect_out "$help_text"; expect_err_empty; expect_code 0
    done
    ;;
version)
    for form in --version --VERSION; do
        run "$form"
        expect_out "quorva ${QUORVA_PROJECT_VERSION:?no version of the build}${nl}"; expect_err_empty; expect_code 0
    done
    ;;
closed_pipe)
    # Standard output into a pipe whose reader has gone before the tool
    # writes: no death by SIGPIPE, a message, and the exit code the run
    # gives (a tmpfs of exact size: 10).
    need_root
    mount_tmpfs "$work/m" 10m
    map_drive R "$work/m"
    closed="Fehler: Die Ausgabe konnte nicht geschrieben werden (Ausgabe geschlossen)."
    for arguments in "R: /X" "--version" "R: /P=R: /X"; do
        set +e
        # shellcheck disable=SC2086  # the arguments are words
        { sleep 0.5; setsid -w "${runner[@]}" "$tool" $arguments </dev/null 2>"$work/err"; echo $? >"$work/code"; } | true
        set -e
        code=$(cat "$work/code")
        err=$(cat "$work/err"); err=${err%$'\r'}
        want=0
        [ "$arguments" = "R: /X" ] && want=10
        expect_code "$want"
        [ "$err" == "$closed" ] || fail "$arguments: stderr $(printf %q "$err")"
    done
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
    # On POSIX the message names the variable that maps the letter; a
    # letter mapped to a directory that is not there says why it failed.
    run Q: /X
    expect_out "Freie Speichergroesse: 0.00 MB${nl}"; expect_code 0
    if [ $windows = 1 ]; then
        [[ "$err" == "Fehler: Laufwerk Q: ist nicht vorhanden oder nicht bereit"*", freie Speichergroesse 0.00 MB.${nl}" ]] ||
            fail "stderr $(printf %q "$err")"
    else
        [ "$err" == "Fehler: Laufwerk Q: ist keinem Verzeichnis zugeordnet (Umgebungsvariable QUORVA_DRIVE_Q), freie Speichergroesse 0.00 MB.${nl}" ] ||
            fail "stderr $(printf %q "$err")"
        run q /X
        [[ "$err" == *"(Umgebungsvariable QUORVA_DRIVE_Q)"* ]] || fail "lower case: stderr $(printf %q "$err")"
        map_drive Q "$work/fehlt"
        run Q: /X
        expect_out "Freie Speichergroesse: 0.00 MB${nl}"; expect_code 0
        [ "$err" == "Fehler: Laufwerk Q: ist nicht vorhanden oder nicht bereit (nicht gefunden), freie Speichergroesse 0.00 MB.${nl}" ] ||
            fail "stderr $(printf %q "$err")"
    fi
    ;;
write_failure)
    # Standard output on a full device: the lines are lost, stderr says so,
    # and the exit code is what the run gives.
    [ -w /dev/full ] || skip "no /dev/full"
    run_full() {
        set +e
        setsid -w "${runner[@]}" "$tool" "$@" </dev/null >/dev/full 2>"$work/err"
        code=$?
        set -e
        err=$(cat "$work/err")
    }
    # The Windows C runtime may have written (and failed) before the last
    # flush, whose error is then gone: the reason may be missing there.
    lost="Fehler: Die Ausgabe konnte nicht geschrieben werden (kein Speicherplatz mehr frei)."
    expect_lost() {
        local text=${err%$'\r'}
        [ "$text" == "$lost" ] && return
        [ $windows = 1 ] && [ "$text" == "Fehler: Die Ausgabe konnte nicht geschrieben werden." ] && return
        fail "$1: stderr $(printf %q "$err")"
    }
    for form in --help --version; do
        run_full "$form"
        expect_code 0; expect_lost "$form"
    done
    # A drive of exact size: the exit code is known without the lost line.
    need_root
    mount_tmpfs "$work/m" 10m
    map_drive R "$work/m"
    run_full R: /X
    expect_code 10; expect_lost report
    content_drive
    sized_file "$content/a.bin" 10485761
    run_full R: '/P=S:\' /X
    expect_code 1; expect_lost verdict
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
    if [ $windows = 1 ]; then
        expect_code 300
        # wine hands POSIX only the low 8 bits; a batch file sees the whole
        # code, which cmd shows.
        windows_tool="Z:$(realpath "$tool" | tr / '\\')"
        set +e
        level=$(setsid -w "${runner[@]}" cmd /c "$windows_tool r /X > NUL & echo errorlevel=%ERRORLEVEL%" </dev/null 2>/dev/null)
        set -e
        [[ "$level" == "errorlevel=300"* ]] || fail "a batch file sees $(printf %q "$level"), expected errorlevel=300"
    else
        expect_code 255
    fi
    ;;
fit_exact)
    # Content of exactly the free bytes fits, one byte more does not, though
    # both print the same free space.
    need_root
    mount_tmpfs "$work/m" 10m
    map_drive R "$work/m"
    content_drive
    sized_file "$content/a.bin" 4194304
    sized_file "$content/sub/.versteckt" 6291455
    sized_file "$content/sub/deeper/leer.txt" 0
    printf 'x' >"$content/sub/deeper/eins"
    run R: '/P=S:\' /X
    expect_fits '10.00 MB'; expect_err_empty; expect_code 0
    printf 'y' >>"$content/sub/deeper/eins"
    run R: '/P=S:\' /X
    expect_does_not_fit '10.00 MB'; expect_err_empty; expect_code 1
    ;;
fit_drive_root)
    # /P=S: measures the whole drive from its root.
    need_root
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    sized_file "$content/x/y.bin" 1048576
    run R: /P=S: /X
    expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    sized_file "$content/z.bin" 1
    run R: /p=s: /X
    expect_does_not_fit '1.00 MB'; expect_err_empty; expect_code 1
    ;;
fit_sparse_whole)
    # A 5 GiB file counts whole: its low 32 bits (1 GiB) would fit on 2 GiB.
    need_root
    mount_tmpfs "$work/m" 2g
    map_drive R "$work/m"
    content_drive
    sized_file "$content/gross.bin" 5368709120
    run R: '/P=S:\' /X
    expect_does_not_fit '2048.00 MB'; expect_err_empty; expect_code 1
    ;;
fit_two_sparse)
    # One sparse 5 GiB file fits on a 6 GiB tmpfs, two do not.
    need_root
    mount_tmpfs "$work/m" 6g
    map_drive R "$work/m"
    content_drive
    sized_file "$content/eins.bin" 5368709120
    run R: '/P=S:\' /X
    expect_fits '6144.00 MB'; expect_err_empty; expect_code 0
    sized_file "$content/zwei.bin" 5368709120
    run R: '/P=S:\' /X
    expect_does_not_fit '6144.00 MB'; expect_err_empty; expect_code 1
    ;;
fit_link_loop)
    # Links below the path lead back up and sideways; the walk ends and counts
    # each file once. The path itself is a link and is followed.
    need_root
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    sized_file "$content/echt/a.bin" 1048576
    mkdir -p "$content/echt/unten"
    ln -s .. "$content/echt/unten/schleife"
    ln -s "$content/echt" "$content/echt/selbst"
    ln -s "$content/echt" "$content/verweis"
    run R: '/P=S:\verweis' /X
    expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    run R: '/P=S:\echt' /X
    expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    ;;
fit_unreadable)
    # A directory the user cannot read is named on stderr; the verdict and the
    # exit code keep their meaning for what could be read.
    need_root
    [ $windows = 1 ] && skip "the wine prefix belongs to root; the tool cannot run as another user there"
    command -v setpriv >/dev/null || skip "setpriv is missing, cannot drop privileges"
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    sized_file "$content/offen/a.bin" 1048576
    sized_file "$content/zu/b.bin" 1048576
    sized_file "$content/zu/tief/c.bin" 1048576
    mkdir -p "$content/offen/unten/gesperrt"
    chmod 755 "$work" "$content" "$content/offen" "$content/offen/unten"
    chmod 644 "$content/offen/a.bin"
    chmod 700 "$content/zu" "$content/offen/unten/gesperrt"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    setsid -w "${as_user[@]}" test -r "$tool" -a -x "$tool" || skip "the tool cannot be run by nobody"
    # Each path in the platform's form (S:\ as the directory S: maps to,
    # every name joined by '/'), and why.
    export QUORVA_THREADS=1
    run R: '/P=S:\offen' /X
    expect_fits '1.00 MB'; expect_code 0
    [ "$err" == "Warnung: Das Verzeichnis $content/offen/unten/gesperrt kann nicht gelesen werden (Zugriff verweigert), sein Inhalt ist nicht mitgezaehlt.${nl}" ] ||
        fail "stderr $(printf %q "$err")"
    run R: "/P=$content" /X
    expect_fits '1.00 MB'; expect_code 0
    want_err="Warnung: Das Verzeichnis $content/offen/unten/gesperrt kann nicht gelesen werden (Zugriff verweigert), sein Inhalt ist nicht mitgezaehlt.${nl}"
    want_err+="Warnung: Das Verzeichnis $content/zu kann nicht gelesen werden (Zugriff verweigert), sein Inhalt ist nicht mitgezaehlt.${nl}"
    [ "$(printf %s "$err" | sort)" == "$(printf %s "$want_err" | sort)" ] || fail "stderr $(printf %q "$err")"
    # /S: content that could not be read makes the check uncertain.
    run R: "/P=$content" /X /S
    expect_fits '1.00 MB'; expect_code 2
    [ "$(printf %s "$err" | sort)" == "$(printf %s "$want_err" | sort)" ] || fail "/S: stderr $(printf %q "$err")"
    ;;
fit_whole_root)
    # /P=C: on Linux walks the whole system from /, but not /proc, /sys or
    # the other kernel views: none of them warns, one note names them.
    [ $windows = 1 ] && skip "the kernel's views are mounted on Linux"
    mountpoint -q /proc || skip "no /proc mounted here"
    unset QUORVA_DRIVE_C
    run C: /P=C: /X
    [[ "$out" =~ ^Freie\ Speichergroesse:\ [0-9]+\.[0-9][0-9]\ MB\ \.\.\.\ Pfad\ passt ]] || fail "stdout $(printf %q "$out")"
    printf '%s' "$err" | grep -E '^Warnung: Das Verzeichnis /(proc|sys)(/| )' &&
        fail "warnings of /proc or /sys: $(printf '%s' "$err" | grep -cE '^Warnung: Das Verzeichnis /(proc|sys)')"
    notes=$(printf '%s' "$err" | grep -c '^Hinweis: Die Pseudo-Dateisysteme ')
    [ "$notes" = 1 ] || fail "$notes notes on the kernel's views: $(printf %q "$err")"
    [[ "$err" == *"Hinweis: Die Pseudo-Dateisysteme "*"/proc (proc)"*" sind nicht mitgezaehlt."* ]] ||
        fail "/proc is not named: $(printf %q "$err")"
    ;;
fit_allocation)
    # /C counts what the copy takes on the checked drive: a tmpfs is counted
    # by estimate, each of 100 one-byte files and their directory as a unit
    # (one page each) and 1 KiB more, 101 pages and 101 KiB, which fit on
    # exactly that much and not on one byte less (the tmpfs rounds its size
    # to pages: one page less). Counted by their bytes they fit on a single
    # unit. A batch log gets no note of the estimate.
    need_root
    content_drive
    mkdir -p "$content/viele"
    for i in $(seq 1 100); do printf 'x' >"$content/viele/datei$i"; done
    unit=$(getconf PAGESIZE)
    needed=$((101 * unit + 101 * 1024))
    pages=$(((needed + unit - 1) / unit))
    short=$((pages - 1))
    # wine names every Unix file system NTFS, and the Windows build counts
    # by NTFS's rules there (the formats' exact counts through the seam are
    # tests/tool's): 101 records and the 64 reserved ones in 16-record steps
    # alone take 44 pages, more than 40 and less than the estimate.
    [ $windows = 1 ] && short=40
    mount_tmpfs "$work/genug" $((pages * unit))
    mount_tmpfs "$work/knapp" $((short * unit))
    mount_tmpfs "$work/m1" "$unit"
    mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
    map_drive R "$work/genug"
    run R: '/P=S:\viele' /C /X
    expect_fits "$(mb $((pages * unit)))"; expect_err_empty; expect_code 0
    map_drive R "$work/knapp"
    run R: '/P=S:\viele' /c /X
    expect_does_not_fit "$(mb $((short * unit)))"; expect_err_empty; expect_code 1
    map_drive R "$work/m1"
    run R: '/P=S:\viele' /X
    expect_fits "$(mb "$unit")"; expect_err_empty; expect_code 0
    run R: '/P=S:\viele' /X /C
    expect_does_not_fit "$(mb "$unit")"; expect_err_empty; expect_code 1
    ;;
fit_nothing)
    # A missing path, a file and an empty directory hold nothing: they fit.
    need_root
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    mkdir -p "$content/leer"
    sized_file "$content/datei.bin" 5242880
    for path in 'S:\fehlt' 'S:\fehlt\auch' 'S:\datei.bin' 'S:\leer' 'S:\leer\'; do
        run R: "/P=$path" /X
        expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    done
    ;;
fit_foreign_path)
    # A /P= path in any script is measured as itself, never as the folder a
    # look-alike spelling names: "bīg" is not "big", "大" is not "?". (The
    # Windows exe's manifest makes its code page UTF-8; where a system cannot
    # give it that, the path is refused: no verdict, exit code 1.)
    need_root
    export LC_ALL=C.UTF-8
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    sized_file "$content/big/voll.bin" 2097152
    mkdir -p "$content/bīg"
    sized_file "$content/大/voll.bin" 2097152
    sized_file "$content/Ärger ß/voll.bin" 2097152
    run R: '/P=S:\bīg' /X
    expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    for path in 'S:\大' 'S:\Ärger ß'; do
        run R: "/P=$path" /X
        expect_does_not_fit '1.00 MB'; expect_err_empty; expect_code 1
    done
    ;;
fit_quoted_path)
    # A batch file writes "/P=%ZIEL%\" /X; the command line reads the \" as a
    # quote inside the argument, which then holds the path, a quote and /X.
    # No Windows path holds a quote: the path ends there and /X counts. (A
    # path never measured was once "passt".) POSIX names may hold a quote.
    need_root
    [ $windows = 1 ] || skip "a POSIX name may hold a quote"
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    sized_file "$content/daten/voll.bin" 2097152
    for path in 'S:\daten\" /X' 'S:\daten" /x' 'S:\" /X' 'S:\daten\"'$'\t''/X'; do
        run R: "/P=$path"
        expect_does_not_fit '1.00 MB'; expect_err_empty; expect_code 1
    done
    # Nothing before the quote: nothing measured, no verdict.
    run R: '/P=" /X'
    expect_out ""; expect_code 1
    [[ "$err" == *"Anfuehrungszeichen"* ]] || fail "no refusal on stderr: $(printf %q "$err")"
    ;;
fit_long_characters)
    # The 599 of a /P= path count characters: under the exe's UTF-8 code page
    # a path of 206 characters takes 606 bytes and is measured. (POSIX counts
    # the bytes of its names, as its own limits do.)
    need_root
    [ $windows = 1 ] || skip "POSIX path limits count bytes"
    export LC_ALL=C.UTF-8
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    piece=$(printf '大%.0s' $(seq 1 50))
    deep="$piece/$piece/$piece/$piece"
    sized_file "$content/$deep/voll.bin" 2097152
    run R: "/P=S:\\${deep//\//\\}" /X
    expect_does_not_fit '1.00 MB'; expect_err_empty; expect_code 1
    ;;
key_wait_nobody)
    # Windows: a console without a window (wine gives a program started
    # without a terminal none), standard input open and silent: nobody can
    # press a key, so the run ends instead of waiting for one forever.
    [ $windows = 1 ] || skip "POSIX waits for one byte of standard input without a terminal"
    mkfifo "$work/still"
    sleep 300 >"$work/still" &
    writer=$!
    for arguments in "C:" ""; do
        set +e
        # shellcheck disable=SC2086  # no argument or one
        setsid -w timeout -s KILL 60 "${runner[@]}" "$tool" $arguments <"$work/still" >"$work/out" 2>"$work/err"
        code=$?
        set -e
        out=$(cat "$work/out"; printf x); out=${out%x}
        [ "$code" != 137 ] || fail "${arguments:-usage}: waited for a key nobody can press"
    done
    [ "$code" = 0 ] && [ "$out" == "$usage_text" ] || fail "usage: exit code $code, stdout $(printf %q "$out")"
    kill "$writer" 2>/dev/null || true
    ;;
wow64_system_folder)
    # The 32-bit exe in a 64-bit prefix: the system shows it SysWOW64 under
    # the name System32. A fit check below System32, in every form that names
    # it, counts the real folder: 2 MiB there, 1 byte in SysWOW64, on a drive
    # of 1 MiB.
    need_root
    [ $windows = 1 ] || skip "WOW64 is Windows'"
    # The runs below start in other working directories.
    tool=$(realpath "$tool")
    [[ "${runner[0]}" == */* ]] && runner[0]=$(realpath "${runner[0]}")
    prefix=$("${runner[@]}" --prefix)
    [ -d "$prefix/drive_c/windows/syswow64" ] || skip "no 64-bit prefix with a SysWOW64 folder: $prefix"
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    name=quorva-e2e-$$
    real="$prefix/drive_c/windows/system32/$name"
    shown="$prefix/drive_c/windows/syswow64/$name"
    folders+=("$real" "$shown")
    sized_file "$real/tief/gross.bin" 2097152
    sized_file "$shown/klein.bin" 1
    for path in "C:\\windows\\system32\\$name" "c:\\WINDOWS\\System32\\$name\\" "C:/windows/system32/$name" \
        "\\\\?\\C:\\windows\\system32\\$name" "\\\\.\\C:\\windows\\system32\\$name" \
        "//./C:/windows/system32/$name" "//?/C:/windows/system32/$name"; do
        run R: "/P=$path" /X
        expect_does_not_fit '1.00 MB'; expect_err_empty; expect_code 1
    done
    # Relative to a working directory there, as wine takes it from the shell's.
    cd "$prefix/drive_c/windows/system32"
    for path in "$name" ".\\$name" "$name\\tief\\.."; do
        run R: "/P=$path" /X
        expect_does_not_fit '1.00 MB'; expect_err_empty; expect_code 1
    done
    cd "$real"
    run R: /P=. /X
    expect_does_not_fit '1.00 MB'; expect_err_empty; expect_code 1
    cd "$work"
    # SysWOW64 itself is what it is.
    run R: "/P=C:\\windows\\syswow64\\$name" /X
    expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    ;;
readme_shell)
    # The README's shell example, read from the README itself, run as it
    # stands against its drive D: as a tmpfs of exactly 10 MiB; the content
    # of exactly that size fits, one byte more does not.
    need_root
    [ $windows = 1 ] && skip "the README's shell example is a POSIX shell script"
    command -v unshare >/dev/null || skip "unshare is missing, cannot give the example its own mounts"
    [ -d /mnt ] && [ -d /srv ] || skip "no /mnt or /srv to mount over"
    readme="$(dirname "$0")/../../README.md"
    awk '/^<!-- shell-example/ { inside = 1; next } /^<!-- \/shell-example -->/ { inside = 0 }
         inside && !/^```/' "$readme" >"$work/example.sh"
    [ -s "$work/example.sh" ] || { fail "no shell example between the markers in README.md"; exit 1; }
    # The example calls quorva by name.
    mkdir -p "$work/bin"
    { printf '#!/bin/sh\nexec'; printf ' %q' "${runner[@]}" "$tool"; printf ' "$@"\n'; } >"$work/bin/quorva"
    chmod 755 "$work/bin/quorva"
    # /mnt/stick and /srv/export, as the example names them, exist only in a
    # mount namespace of its own: the host's /mnt and /srv stay as they are,
    # and every mount ends with the namespace.
    cat >"$work/inner.sh" <<'INNER'
set -e
mount -t tmpfs -o size=1m quorva-test /mnt
mkdir /mnt/stick
mount -t tmpfs -o size=10m quorva-test /mnt/stick
mount -t tmpfs -o size=64m quorva-test /srv
mkdir -p /srv/export/tief
truncate -s 4194304 /srv/export/a.bin
truncate -s "$1" /srv/export/tief/b.bin
PATH="$2:$PATH" bash "$3"
INNER
    for case in "6291456 passt" "6291457 passt nicht"; do
        size=${case%% *}
        set +e
        out=$(unshare -m --propagation private bash "$work/inner.sh" "$size" "$work/bin" "$work/example.sh" 2>"$work/err")
        code=$?
        set -e
        err=$(cat "$work/err")
        [ "$code" == 0 ] || fail "the example ended with $code (content $size)"
        expect_err_empty
        [ "$out" == "${case#* }${nl}Freie Speichergroesse: 10.00 MB${nl}frei: 10 MB (255 = 255 MB oder mehr)" ] ||
            fail "content of 4194304 + $size bytes: $(printf %q "$out")"
    done
    ;;
drive_inside)
    # A drive letter mapped to a directory that is no file system of its own
    # reports the space of the one it lies in, and says which (on a console;
    # with /S in a log too). The root of a mount needs no note.
    need_root
    [ $windows = 1 ] && skip "Windows drive letters are the system's own"
    mount_tmpfs "$work/m" 10m
    mkdir -p "$work/m/unter"
    map_drive D "$work/m/unter"
    run D: /X
    expect_out "Freie Speichergroesse: 10.00 MB${nl}"; expect_err_empty; expect_code 10
    run D: /X /S
    expect_out "Freie Speichergroesse: 10.00 MB${nl}"; expect_code 10
    [ "$err" == "Hinweis: Laufwerk D: ist das Verzeichnis $work/m/unter, kein eigenes Dateisystem; gemessen wird das Dateisystem von $work/m.${nl}" ] ||
        fail "stderr $(printf %q "$err")"
    map_drive D "$work/m"
    run D: /X /S
    expect_out "Freie Speichergroesse: 10.00 MB${nl}"; expect_err_empty; expect_code 10
    ;;
drive_not_mounted)
    # A mount point that /etc/fstab lists, with nothing mounted on it, is a
    # drive that is not ready, as an empty card reader is on Windows: not the
    # root file system's space. In a mount namespace of its own, with an fstab
    # bind-mounted over the host's; every mount ends with the namespace.
    need_root
    [ $windows = 1 ] && skip "Windows drive letters are the system's own"
    command -v unshare >/dev/null || skip "unshare is missing, cannot give the case its own mounts"
    mkdir -p "$work/stick" "$work/bin"
    printf '# quorva test\nUUID=0000-0000  %s  vfat  noauto,user  0  0\n' "$work/stick" >"$work/fstab"
    { printf '#!/bin/sh\nexec'; printf ' %q' "${runner[@]}" "$tool"; printf ' "$@"\n'; } >"$work/bin/quorva"
    chmod 755 "$work/bin/quorva"
    cat >"$work/inner.sh" <<'INNER'
set -e
mount --bind "$1/fstab" /etc/fstab
export QUORVA_DRIVE_D="$1/stick" QUORVA_DRIVE_S="$1/stick"
set +e
"$1/bin/quorva" D: /X >"$1/out1" 2>"$1/err1"; echo $? >"$1/code1"
"$1/bin/quorva" C: "/P=S:\\" /X /S >"$1/out2" 2>"$1/err2"; echo $? >"$1/code2"
set -e
mount -t tmpfs -o size=10m quorva-test "$1/stick"
"$1/bin/quorva" D: /X >"$1/out3" 2>"$1/err3" || echo $? >"$1/code3"
INNER
    set +e
    unshare -m --propagation private bash "$work/inner.sh" "$work"
    inner=$?
    set -e
    [ "$inner" == 0 ] || fail "the namespace's script ended with $inner"
    out=$(cat "$work/out1"); err=$(cat "$work/err1")
    [ "$out" == "Freie Speichergroesse: 0.00 MB" ] || fail "empty mount point: stdout $(printf %q "$out")"
    [ "$(cat "$work/code1")" == 0 ] || fail "empty mount point: exit code $(cat "$work/code1")"
    [ "$err" == "Fehler: Laufwerk D: ist nicht vorhanden oder nicht bereit (kein Datentraeger eingelegt oder eingehaengt), freie Speichergroesse 0.00 MB." ] ||
        fail "empty mount point: stderr $(printf %q "$err")"
    # A path on that drive is not measured: /S says so in the log.
    [ "$(cat "$work/code2")" == 2 ] || fail "path on the empty mount point with /S: exit code $(cat "$work/code2")"
    [[ "$(cat "$work/err2")" == "Hinweis: Das Laufwerk S: des Pfades S:\\ ist nicht vorhanden oder nicht bereit, gezaehlt wurde nichts." ]] ||
        fail "path on the empty mount point: stderr $(printf %q "$(cat "$work/err2")")"
    [ "$(cat "$work/out3")" == "Freie Speichergroesse: 10.00 MB" ] || fail "mounted: stdout $(printf %q "$(cat "$work/out3")")"
    [ -s "$work/err3" ] && fail "mounted: stderr $(printf %q "$(cat "$work/err3")")"
    # The host's fstab and mount point are as they were.
    mountpoint -q "$work/stick" && fail "the namespace's tmpfs shows on the host"
    ;;
strict)
    # /S: what could not be checked ends with 2 and its message in the log,
    # whatever the verdict line says; without /S the same runs end as ever.
    need_root
    mount_tmpfs "$work/m" 1m
    map_drive R "$work/m"
    content_drive
    sized_file "$content/a.bin" 10
    # Paths in messages in the platform's form: S:\ as the directory it maps to on POSIX.
    shown='S:\'
    [ $windows = 0 ] && shown="$content/"
    run R: '/P=S:\fehlt' /X /S
    expect_fits '1.00 MB'; expect_code 2
    [ "$err" == "Hinweis: Der Pfad ${shown}fehlt existiert nicht oder ist nicht erreichbar, gezaehlt wurde nichts.${nl}" ] ||
        fail "missing path: stderr $(printf %q "$err")"
    run R: '/P=S:\a.bin' /S /X
    expect_fits '1.00 MB'; expect_code 2
    [[ "$err" == *"ist eine Datei und kein Verzeichnis"* ]] || fail "file: stderr $(printf %q "$err")"
    run R: '/P=S:\fehlt' /X
    expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    run Q: '/P=S:\' /X /S
    expect_does_not_fit '0.00 MB'; expect_code 2
    [[ "$err" == "Fehler: Laufwerk Q: "* ]] || fail "unmapped drive: stderr $(printf %q "$err")"
    run R: '/P=Q:\daten' /X /S
    expect_fits '1.00 MB'; expect_code 2
    [[ "$err" == "Hinweis: Das Laufwerk Q: des Pfades Q:\daten "* ]] || fail "unmapped path drive: stderr $(printf %q "$err")"
    run R: '/P=S:\' /X /S
    expect_fits '1.00 MB'; expect_err_empty; expect_code 0
    # Without /P= the exit code stays the free space.
    run R: /S /X
    expect_out "Freie Speichergroesse: 1.00 MB${nl}"; expect_err_empty; expect_code 1
    # A name's controls reach the log as text, never as commands.
    run R: "/P=S:\fehlt"$'\e]0;Titel\a\e[2J' /X /S
    expect_code 2
    [ "$err" == "Hinweis: Der Pfad ${shown}fehlt\x1B]0;Titel\x07\x1B[2J existiert nicht oder ist nicht erreichbar, gezaehlt wurde nichts.${nl}" ] ||
        fail "escaped name: stderr $(printf %q "$err")"
    run R: '/P=S:\fehlt'$'\xe2\x80\xae''txt.exe' /X /S
    expect_code 2
    [ "$err" == "Hinweis: Der Pfad ${shown}fehlt\xE2\x80\xAEtxt.exe existiert nicht oder ist nicht erreichbar, gezaehlt wurde nichts.${nl}" ] ||
        fail "escaped override: stderr $(printf %q "$err")"
    ;;
fit_saturated)
    # Two sparse files of 2^63 - 1 bytes and three bytes more sum past
    # 2^64 - 1: the total stays there and does not fit, with or without /C.
    need_root
    mount_tmpfs "$work/m" 1m
    mount_tmpfs "$content" 1m
    map_drive R "$work/m"
    map_drive S "$content"
    sized_file "$content/eins.bin" 9223372036854775807
    sized_file "$content/zwei.bin" 9223372036854775807
    sized_file "$content/drei.bin" 3
    for option in /X /C; do
        run R: '/P=S:\' /X $option
        expect_does_not_fit '1.00 MB'; expect_code 1
    done
    ;;
*)
    echo "unknown case $case_name"; exit 2 ;;
esac

[ $failures = 0 ] || exit 1
echo "PASS [$case_name]"
