#!/usr/bin/env bash
# The progress line on a terminal of 40 columns (a tmux pane), while a fit
# check walks a slow drive (bench/remote's delay_mirror over FUSE, 20 ms a
# directory read): the line is drawn one column short of the width, and the
# finished screen holds the verdict alone, no row of an earlier line above
# it. At 15 columns nothing of the line is drawn at all.
#
#   narrow_console.sh <tool> <delay_mirror> [runner...]   exit 77 means skipped
set -u
tool=$1
mirror=$2
shift 2
runner=("$@")
skip() { echo "SKIP [narrow_console]: $*"; exit 77; }
command -v tmux >/dev/null || skip "no tmux"
[ -x "$mirror" ] || skip "no delay_mirror (libfuse3 missing at build time)"
[ -e /dev/fuse ] && command -v fusermount3 >/dev/null || skip "no /dev/fuse or fusermount3"

work=$(mktemp -d /tmp/quorva-narrow.XXXXXX)
socket="quorva-narrow-$$"
mirror_pid=""
finish() {
    tmux -L "$socket" kill-server 2>/dev/null
    mountpoint -q "$work/mnt" 2>/dev/null && fusermount3 -u "$work/mnt"
    [ -n "$mirror_pid" ] && wait "$mirror_pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

for d in $(seq 1 30); do
    mkdir -p "$work/tree/d$d"
    printf 'inhalt' >"$work/tree/d$d/a.txt"
done
mkdir "$work/mnt"
"$mirror" "$work/tree" "$work/mnt" 20000 &
mirror_pid=$!
for _ in $(seq 100); do mountpoint -q "$work/mnt" && break; sleep 0.05; done
mountpoint -q "$work/mnt" || { echo "FAIL: delay_mirror did not mount"; exit 1; }

failures=0
fail() { echo "FAIL [narrow_console]: $*"; failures=$((failures + 1)); }
verdict='^Freie Speichergroesse: [0-9]+\.[0-9][0-9] MB \.\.\. Pfad passt auf das Laufwerk$'

# Runs the fit check in a pane of the given width; $screen is what the pane
# shows at the end (wrapped rows joined), $raw every byte the pane was sent.
run_in_pane() {
    local columns=$1
    rm -f "$work/raw" "$work/done"
    local command
    command=$(printf ' %q' "${runner[@]}" "$tool" C: "/P=$work/mnt" /X)
    tmux -L "$socket" new-session -d -x "$columns" -y 40 -s narrow \
        "QUORVA_THREADS=1 $command; echo \$? >$work/done; sleep 60"
    tmux -L "$socket" pipe-pane -t narrow -o "cat >>$work/raw"
    for _ in $(seq 600); do [ -s "$work/done" ] && break; sleep 0.1; done
    [ -s "$work/done" ] || fail "the fit check did not end in the pane"
    sleep 0.2
    screen=$(tmux -L "$socket" capture-pane -t narrow -p -J | sed -e 's/ *$//' | sed -e '/^$/d')
    raw=$(cat "$work/raw" 2>/dev/null)
    tmux -L "$socket" kill-session -t narrow
}

run_in_pane 40
[ "$(printf '%s\n' "$screen" | wc -l)" = 1 ] && [[ "$screen" =~ $verdict ]] ||
    fail "40 columns, screen: $(printf %q "$screen")"
[[ "$raw" == *"Gezaehlt: "* ]] || fail "40 columns: no progress line was drawn (raw $(printf %q "$raw"))"
longest=$(printf '%s' "$raw" | tr '\r' '\n' | grep 'Gezaehlt' | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }')
[ "$longest" -le 39 ] || fail "40 columns: a progress line of $longest characters"

run_in_pane 15
[ "$(printf '%s\n' "$screen" | wc -l)" -le 5 ] && [[ "$(printf '%s' "$screen" | tr -d '\n')" =~ ${verdict#^} ]] ||
    fail "15 columns, screen: $(printf %q "$screen")"
[[ "$raw" == *"Gezaehlt"* ]] && fail "15 columns: a progress line was drawn"

[ $failures = 0 ] || exit 1
echo "PASS [narrow_console]"
