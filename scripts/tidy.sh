#!/usr/bin/env bash
# Checks what .clang-tidy asks (the naming rule, the likely faults and
# needless copies) with clang-tidy on two compile databases: the native one (every portable file and the POSIX backend) and
# the win64 one, where only what the native build does not compile (the Win32
# backend and its tests) and the files with a Windows branch are checked
# again; the rest reads the same on both.
#
#   scripts/tidy.sh --all   every file
#   scripts/tidy.sh         the files changed since the branch left main
#                           (committed or not), and the sources that include
#                           a changed header; every file when a .clang-tidy
#                           changed
#
# Configures the native and win64 presets when their databases are missing;
# builds nothing. Exits non-zero when a file breaks the rule or does not
# compile.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

all=false
[ "${1:-}" = --all ] && all=true

runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy) || { echo "tidy: no run-clang-tidy"; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
scratch=$(mktemp -d /tmp/quorva-tidy.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

for preset in native win64; do
    [ -f "build/$preset/compile_commands.json" ] || cmake --preset "$preset" >/dev/null || exit 1
done

if [ "$all" = false ]; then
    base=$(git merge-base HEAD main 2>/dev/null) || all=true
fi
if [ "$all" = false ]; then
    { git diff --name-only "$base"; git ls-files --others --exclude-standard; } | sort -u >"$scratch/changed"
    # A changed header is checked through every source that includes it.
    grep -E '\.h$' "$scratch/changed" | while read -r header; do
        [ -f "$header" ] || continue
        git ls-files 'lib/*.cpp' 'tool/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' |
            xargs grep -l -F "$(basename "$header")\"" 2>/dev/null
    done >>"$scratch/changed"
    sort -u -o "$scratch/changed" "$scratch/changed"
    # New rules hold for every file.
    grep -qE '(^|/)\.clang-tidy$' "$scratch/changed" && all=true
fi

# Writes the files of one database to check, one anchored pattern a line.
select_files() {
    python3 - "$root" "$1" "$all" "$scratch/changed" <<'EOF'
import json, os, re, sys
root, preset, every, changed = sys.argv[1], sys.argv[2], sys.argv[3] == "true", sys.argv[4]
def sources(name):
    with open(os.path.join(root, "build", name, "compile_commands.json")) as f:
        return {os.path.realpath(e["file"]) for e in json.load(f)}
mine = re.compile(re.escape(root) + r"/(lib|tool|tests|bench|fuzz)/")
files = {f for f in sources(preset) if mine.match(f)}
if preset == "win64":
    native = sources("native")
    files = {f for f in files if f not in native or "_WIN32" in open(f, errors="replace").read()}
if not every:
    wanted = {os.path.join(root, line.strip()) for line in open(changed) if line.strip()}
    files &= wanted
for f in sorted(files):
    print("^" + re.escape(f) + "$")
EOF
}

# The C++ headers of the mingw compiler, which clang does not find by itself.
mingw_arguments() {
    local dir
    echo "-extra-arg=--target=x86_64-w64-mingw32"
    echo "-extra-arg=-nostdinc++"
    x86_64-w64-mingw32-g++-posix -xc++ -E -v - </dev/null 2>&1 |
        sed -n '/#include <...> search starts here/,/End of search list/p' | grep '/c++' |
        while read -r dir; do echo "-extra-arg=-isystem$dir"; done
}

status=0
for preset in native win64; do
    mapfile -t files < <(select_files "$preset")
    if [ ${#files[@]} -eq 0 ]; then
        echo "tidy $preset: no files to check"
        continue
    fi
    extra=()
    [ "$preset" = win64 ] && mapfile -t extra < <(mingw_arguments)
    echo "tidy $preset: ${#files[@]} files"
    "$runner" -quiet -j "$jobs" -p "build/$preset" "${extra[@]}" "${files[@]}" >"$scratch/$preset.log" 2>&1 ||
        { grep -E 'error:|warning:' -A3 "$scratch/$preset.log" | head -n 80; status=1; }
done
exit $status
