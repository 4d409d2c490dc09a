#!/usr/bin/env bash
# The fit check on a terminal (a pseudo terminal from script(1)): whatever it
# shows while it counts, the finished screen holds the verdict line alone (and
# a note before it for a path that holds nothing); and stderr redirected to a
# file stays empty even while stdout is a terminal.
#
#   console.sh <tool> [runner...]        exit 77 means skipped
set -u
# The command that starts the tool, through the runner (an emulator) if any.
tool="${*:2} $1"
tool=${tool# }
command -v script >/dev/null || { echo "SKIP: no script(1) for a pseudo terminal"; exit 77; }

work=$(mktemp -d /tmp/quorva-console.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/baum"
for d in $(seq 1 50); do
    mkdir -p "$work/baum/d$d/e"
    printf 'inhalt' >"$work/baum/d$d/a.txt"
    printf 'x' >"$work/baum/d$d/e/b.txt"
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What a person sees at the end: a carriage return starts the line again and
# what follows overwrites it; trailing blanks and empty last lines are not seen.
screen() {
    awk 'BEGIN { RS = "\n" }
         {
             line = ""; n = split($0, parts, "\r")
             for (i = 1; i <= n; i++) {
                 part = parts[i]
                 if (length(part) >= length(line)) line = part
                 else line = part substr(line, length(part) + 1)
             }
             sub(/ +$/, "", line); lines[NR] = line
         }
         END { last = NR; while (last > 0 && lines[last] == "") last--
               for (i = 1; i <= last; i++) print lines[i] }'
}

verdict='^Freie Speichergroesse: [0-9]+\.[0-9][0-9] MB \.\.\. Pfad passt auf das Laufwerk$'
for options in "/X" "/C /X"; do
    raw=$(timeout 60 script -qec "$tool C: /P=$work/baum $options" /dev/null </dev/null)
    seen=$(printf '%s' "$raw" | screen)
    [ "$(printf '%s\n' "$seen" | wc -l)" = 1 ] && [[ "$seen" =~ $verdict ]] ||
        fail "screen after $options: $(printf %q "$seen") (raw $(printf %q "$raw"))"

    timeout 60 script -qec "$tool C: /P=$work/baum $options 2>$work/err" /dev/null </dev/null >/dev/null
    [ -s "$work/err" ] && fail "stderr to a file after $options: $(printf %q "$(cat "$work/err")")"
done

# A /P= path that holds nothing, missing or a file, fits as before; the
# person at the terminal is told why, a log on stderr stays empty.
printf 'x' >"$work/datei"
for named in "fehlt:existiert nicht" "datei:ist eine Datei"; do
    name=${named%%:*}
    said=${named#*:}
    raw=$(timeout 60 script -qec "$tool C: /P=$work/$name /X" /dev/null </dev/null)
    code=$?
    seen=$(printf '%s' "$raw" | screen)
    first=$(printf '%s\n' "$seen" | sed -n 1p)
    second=$(printf '%s\n' "$seen" | sed -n 2p)
    [ "$code" = 0 ] && [ "$(printf '%s\n' "$seen" | wc -l)" = 2 ] &&
        [[ "$first" == "Hinweis: Der Pfad $work/$name $said"* ]] && [[ "$second" =~ $verdict ]] ||
        fail "screen for /P= $name (exit $code): $(printf %q "$seen")"

    timeout 60 script -qec "$tool C: /P=$work/$name /X 2>$work/err" /dev/null </dev/null >/dev/null
    [ -s "$work/err" ] && fail "stderr to a file for /P= $name: $(printf %q "$(cat "$work/err")")"
done

[ $failures = 0 ] || exit 1
echo "PASS [console]"
