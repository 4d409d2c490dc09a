#!/usr/bin/env bash
# Every C++ example of docs/usage.md, cut out between its markers
# (<!-- snippet NAME --> ... <!-- /snippet -->), compiled against the library
# installed from this build (<includedir> alone on the include path) and run
# with the drives the examples name mapped to temporary trees: C: holds
# Daten, prog and Temp, D: is empty, E: holds Sicherung. An example's
# #include lines stand at the top of its program, the rest is the body of
# main; use(...) takes anything. Each must build without a warning and end
# with 0; what the examples change on the drives is checked at the end.
#
#   usage_snippets.sh <build directory> <C++ compiler> <usage.md>
set -u
build=$1
compiler=$2
document=$3
work=$(mktemp -d /tmp/quorva-usage.XXXXXX)
trap '[ -n "${QUORVA_KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL [usage_snippets]: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
pc=$(find "$work/prefix" -name quorva.pc | head -n 1)
libs=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --libs quorva) || { echo "FAIL: pkg-config"; exit 1; }

c=$work/c
mkdir -p "$c/Daten/unter" "$c/prog/ini" "$c/Temp/alt/u" "$work/d" "$work/e/Sicherung"
printf 'Lieber Kunde\n' >"$c/Daten/brief.txt"
printf 'doc' >"$c/Daten/notiz.doc"
printf 'weg' >"$c/Daten/alt.tmp"
printf 'tief' >"$c/Daten/unter/x.txt"
printf 'wert ; notiz\n' >"$c/prog/ini/a.ini"
printf 'eins\nzwei\n' >"$c/prog/liste.txt"
printf 'v' >"$c/Temp/alt/u/v.txt"

blocks=$(grep -c '^```cpp' "$document")
awk -v out="$work" '
    /^<!-- snippet [a-z_]+ -->$/ { name = $3; inside = 1; next }
    /^<!-- \/snippet -->$/ { inside = 0; next }
    inside && !/^```/ { print > (out "/" name ".snippet") }' "$document"
snippets=$(find "$work" -maxdepth 1 -name '*.snippet' | wc -l)
[ "$snippets" -gt 0 ] || { echo "FAIL: no snippet between markers in $document"; exit 1; }
[ "$snippets" = "$blocks" ] || fail "$blocks C++ examples, $snippets of them between markers"

for snippet in "$work"/*.snippet; do
    name=$(basename "$snippet" .snippet)
    {
        grep '^#include' "$snippet"
        printf '\nusing namespace quorva;\n\n'
        printf 'template <typename... T>\nvoid use(const T&...) {}\n\n'
        printf 'int main() {\n'
        grep -v '^#include' "$snippet"
        printf '    return 0;\n}\n'
    } >"$work/$name.cpp"
    # shellcheck disable=SC2086  # the flags are words
    if ! "$compiler" -std=c++17 -Wall -Wextra -Werror -Wno-unused-variable -Wno-unused-but-set-variable \
            -I"$work/prefix/include" "$work/$name.cpp" -o "$work/$name" $libs 2>"$work/$name.err"; then
        fail "$name does not build: $(cat "$work/$name.err")"
        continue
    fi
    (cd "$c/prog" && QUORVA_DRIVE_C=$c QUORVA_DRIVE_D=$work/d QUORVA_DRIVE_E=$work/e "$work/$name") \
        >"$work/$name.out" 2>&1 || fail "$name ended with $?: $(cat "$work/$name.out")"
done

[ -f "$work/e/Sicherung/brief.txt" ] || fail "files: E:\\Sicherung\\brief.txt was not copied"
[ -e "$c/Temp/alt" ] && fail "trees: C:\\Temp\\alt is still there"
[ -e "$c/Daten/alt.tmp" ] && fail "listings: C:\\Daten\\alt.tmp was not cleared"
[ -d "$c/prog/daten" ] || fail "text: the data folder C:\\prog\\daten was not made"
grep -q ' : Import fertig$' "$c/prog/testoutput.txt" 2>/dev/null || fail "text: no trace line in testoutput.txt"

[ $failures = 0 ] || exit 1
echo "PASS [usage_snippets]: $snippets examples"
