#!/usr/bin/env bash
# Every benchmark of bench/ for this checkout against an older revision,
# paired in one run: each row's command runs for new and old in turns
# (trees/paired.py), ROUNDS rounds (default 5) with the rows taken in turn
# within each round, and one table at the end: benchmark, the median round's
# times, the median of the rounds' ratios (new / old), their spread, and the
# target (at most 1.05). Ends with 1 when a row misses it.
#
#   bash bench/versus.sh <old revision> [work directory]   (default /tmp/quorva-versus)
#
# The old revision's sources are exported with git archive beside the build
# (never a work tree); both are built in Release by bench/versus/CMakeLists.txt
# with -j BUILD_JOBS (default 6), each with its own revision's drivers, so
# that the library and the tool are what differs. The trees the chosen rows
# need are made once in the work directory. ONLY=<key>,... runs those rows
# alone (the keys are printed in the table); RUNS=n overrides every row's
# timed runs per round. As root it adds the rows that mount (the /C cost on
# ext4 and exFAT images, the slow drive through delay_mirror); every mount
# is undone on the way out.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
revision=${1:?an older revision is needed}
work=${2:-/tmp/quorva-versus}
rounds=${ROUNDS:-5}
jobs=${BUILD_JOBS:-6}
only=${ONLY:-}
out=$root/bench/out/versus
new=$root/build/versus-new
old=$root/build/versus-$(git -C "$root" rev-parse --short "$revision")
paired=$here/trees/paired.py
mkdir -p "$work" "$out"
rm -f "$out"/*.json

wanted() { [ -z "$only" ] || [[ ",$only," == *",$1,"* ]]; }
mounting=0
[ "$(id -u)" = 0 ] && mounting=1

# The rows: key, label, timed runs per round, warm-up runs, preparing
# command, the command with @ for the side's build folder, the trees it
# needs. A fit check exits 1 where the tree does not fit: both 0 and 1 are
# its answers.
keys=() labels=() runs=() warmups=() prepares=() commands=() needs=" "
row() {
    wanted "$1" || return 0
    keys+=("$1") labels+=("$2") runs+=("${RUNS:-$3}") warmups+=("$4") prepares+=("$5") commands+=("$6")
    needs+="$7 "
}
chosen() { [[ " ${keys[*]} " == *" $1 "* ]]; }
tool="@/quorva/quorva"
fits() { echo "$*; [ \$? -le 1 ]"; }
o=$work/out
row copy-file "CopyFileKeepTimes, 1 GiB file (copy)" 1 1 "rm -rf '$o'; sync" "@/copy_bench file '$work/big.bin' '$o'" big
row copy-files "CopyFileKeepTimes, 2,000 files one by one (copy)" 3 1 "rm -rf '$o'; sync" \
    "@/copy_bench tree '$work/copy' '$o'" copy
row trees-copy "CopyTree, 2,000 files of 4 to 400 KiB (trees)" 3 1 "rm -rf '$o'; sync" \
    "@/tree_bench copy '$work/copy' '$o'" copy
row trees-small "CopyTree, 100,000 files of 0 to 4 KiB (trees)" 1 1 "rm -rf '$o'; sync" \
    "@/tree_bench copy '$work/small' '$o'" small
row trees-delete "DeleteTree, 100,000 files (trees)" 1 0 "rm -rf '$work/doomed'; cp -r '$work/small' '$work/doomed'; sync" \
    "@/tree_bench delete '$work/doomed'" small
row trees-list "ListFilesRecursive, 1,900 files (trees)" 20 3 true "@/tree_bench list '$work/list'" list
row trees-records "CollectFileRecords, 100,000 files (trees)" 3 1 true "@/tree_bench records '$work/fit' 2>/dev/null" fit
row chain-delete "DeleteTree, chain of 20,000 levels (trees/chain)" 1 0 \
    "rm -rf '$work/doomed'; python3 '$here/trees/make_chain.py' '$work/doomed' 20000; sync" \
    "@/tree_bench delete '$work/doomed'" ""
row chain-count "CountFilesInTree, chain of 20,000 levels (trees/chain)" 3 1 true "@/tree_bench count '$work/chain'" chain
row chain-copy "CopyTree, chain of 20,000 levels (trees/chain)" 3 1 "rm -rf '$o'; sync" \
    "@/tree_bench copy '$work/chain' '$o'" chain
row walks-count "CountFilesInTree, 100,000 files (tree_walks)" 3 1 true "@/walk_bench count '$work/fit'" fit
for order in 0 1 2 3 4; do
    row "list-$order" "ListFiles, 50,000 files, order $order (listings)" 5 1 true \
        "@/list_bench list '$work/listing' $order" listing
done
row list-count "CountFilesInTree, 100,000 files (listings)" 3 1 true "@/list_bench count '$work/fit'" fit
row fit-warm "fit check, 100,000 files, warm (fit_check)" 10 2 true "$(fits "$tool C: '/P=$work/fit' /X")" fit
row fit-warm-1 "fit check, 100,000 files, warm, 1 thread (fit_check)" 3 1 true \
    "$(fits "env QUORVA_THREADS=1 $tool C: '/P=$work/fit' /X")" fit
row fit-small "fit check, 1,000 files, warm (fit_check)" 30 3 true "$(fits "$tool C: '/P=$work/fit-small' /X")" fit-small
row fit-chain "fit check, sibling chain of 5,000 levels (fit_check)" 10 2 true \
    "$(fits "$tool C: '/P=$work/siblings' /X")" siblings
row fit-chain-1 "fit check, sibling chain of 5,000 levels, 1 thread (fit_check)" 3 1 true \
    "$(fits "env QUORVA_THREADS=1 $tool C: '/P=$work/siblings' /X")" siblings
if [ $mounting = 1 ]; then
    row alloc-ext4 "fit check with /C, 100,000 files, ext4 target (allocation)" 10 2 true \
        "$(fits "env QUORVA_DRIVE_E='$work/mnt-ext4' $tool E: '/P=$work/fit' /C /X")" fit
    command -v mount.exfat-fuse >/dev/null &&
        row alloc-exfat "fit check with /C, 100,000 files, exFAT target (allocation)" 10 2 true \
            "$(fits "env QUORVA_DRIVE_E='$work/mnt-exfat' $tool E: '/P=$work/fit' /C /X")" fit
    [ -e /dev/fuse ] && command -v fusermount3 >/dev/null &&
        row remote "fit check, slow drive 1 ms, 3,000 files (remote)" 5 1 true \
            "$(fits "env QUORVA_DRIVE_C='$work/mnt-remote' $tool C: /P=C: /X")" remote
fi
[ ${#keys[@]} -gt 0 ] || { echo "no row chosen (ONLY=$only)" >&2; exit 2; }

# Both builds: the checkout, and the old revision's exported sources.
cmake -S "$here/versus" -B "$new" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$new" -j "$jobs" >/dev/null
rm -rf "$old/source" && mkdir -p "$old/source"
git -C "$root" archive "$revision" | tar -x -C "$old/source"
cmake -S "$here/versus" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVA_SOURCE="$old/source" >/dev/null
cmake --build "$old/build" -j "$jobs" >/dev/null
sides=("$new" "$old/build")

# The trees the rows need, once.
needed() { [[ "$needs" == *" $1 "* ]]; }
made() {  # name, then the command that makes $work/name
    local name=$1
    shift
    needed "$name" || return 0
    [ -f "$work/$name.done" ] && return 0
    rm -rf "${work:?}/$name"
    echo "making $work/$name"
    "$@" >/dev/null
    touch "$work/$name.done"
}
{ needed copy || needed small || needed list; } && bash "$here/trees/make_copy_trees.sh" "$work"
made fit python3 "$here/fit_check/make_tree.py" "$work/fit"
made fit-small python3 "$here/fit_check/make_tree.py" "$work/fit-small" 1000 50
made remote python3 "$here/fit_check/make_tree.py" "$work/remote" 3000 150
made listing python3 "$here/listings/make_directory.py" "$work/listing" 50000
made chain python3 "$here/trees/make_chain.py" "$work/chain" 20000
made siblings python3 "$here/trees/make_chain.py" --siblings "$work/siblings" 5000
made big sh -c "head -c 1073741824 /dev/urandom >'$work/big.bin'"

# What is mounted, undone on every way out.
mounts=()
devices=()
mirror_pid=""
cleanup() {
    local m d
    for m in "${mounts[@]}"; do
        mountpoint -q "$m" 2>/dev/null && { fusermount3 -u "$m" 2>/dev/null || umount "$m" 2>/dev/null || umount -l "$m"; }
    done
    [ -z "$mirror_pid" ] || wait "$mirror_pid" 2>/dev/null || true
    for d in "${devices[@]}"; do losetup -d "$d" 2>/dev/null || true; done
    rm -f "$work"/target-*.img
    rm -rf "${work:?}/out" "${work:?}/doomed"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
image() {  # name mkfs-command... ; mounts a fresh image of 8 GiB (sparse) on $work/mnt-name
    local name=$1 dev
    shift
    truncate -s 8G "$work/target-$name.img"
    "$@" "$work/target-$name.img" >/dev/null 2>&1
    dev=$(losetup -f --show "$work/target-$name.img")
    devices+=("$dev")
    mkdir -p "$work/mnt-$name"
    mounts+=("$work/mnt-$name")
    if [ "$name" = exfat ]; then mount.exfat-fuse "$dev" "$work/mnt-$name" >/dev/null; else mount "$dev" "$work/mnt-$name"; fi
}
chosen alloc-ext4 && image ext4 mkfs.ext4 -q -F -m 0
chosen alloc-exfat && image exfat mkfs.exfat -c 4K
if chosen remote; then
    mkdir -p "$work/mnt-remote"
    mounts+=("$work/mnt-remote")
    "$new/remote/delay_mirror" "$work/remote" "$work/mnt-remote" 1000 &
    mirror_pid=$!
    for _ in $(seq 200); do mountpoint -q "$work/mnt-remote" && break; sleep 0.05; done
    mountpoint -q "$work/mnt-remote" || { echo "delay_mirror did not mount" >&2; exit 1; }
fi

# Both sides must give the same answers before they are timed: the copies
# whole, the fit check's sums, the records.
for side in "${sides[@]}"; do
    for tree in copy small; do
        needed "$tree" || continue
        rm -rf "$o"
        "$side/tree_bench" copy "$work/$tree" "$o"
        diff -r "$work/$tree" "$o" >/dev/null || { echo "$side: copy of $tree is not whole" >&2; exit 1; }
    done
done
rm -rf "$o"
for tree in fit fit-small siblings remote; do
    needed "$tree" || continue
    [ "$("$new/remote/content_sum" "$work/$tree")" = "$("$old/build/remote/content_sum" "$work/$tree")" ] ||
        { echo "the fit check's sums of $work/$tree differ" >&2; exit 1; }
done
if chosen trees-records; then
    [ "$("$new/tree_bench" records "$work/fit" 2>/dev/null | md5sum)" = \
        "$("$old/build/tree_bench" records "$work/fit" 2>/dev/null | md5sum)" ] || { echo "the records differ" >&2; exit 1; }
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq 1 "$rounds"); do
    for i in "${!keys[@]}"; do
        python3 "$paired" --runs "${runs[$i]}" --warmup "${warmups[$i]}" --prepare "${prepares[$i]}" \
            --json "$out/${keys[$i]}-$round.json" \
            new "${commands[$i]//@/${sides[0]}}" old "${commands[$i]//@/${sides[1]}}" >/dev/null
    done
    echo "round $round of $rounds done, load $(cut -d' ' -f1-3 /proc/loadavg)"
done

printf '%s\n' "${keys[@]}" >"$out/keys.txt"
printf '%s\n' "${labels[@]}" >"$out/labels.txt"
python3 - "$out" "$rounds" "$revision" "$here/trees" <<'PY'
import sys
out, rounds, revision = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sys.path.insert(0, sys.argv[4])
from median_round import median_round
keys = open(f"{out}/keys.txt").read().splitlines()
labels = open(f"{out}/labels.txt").read().splitlines()
missed = False
def shown(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds < 0.1 else f"{seconds:.3f} s"
print(f"| benchmark (key) | new | {revision} | median new / old | rounds | target |")
print("|---|---|---|---|---|---|")
for key, label in zip(keys, labels):
    ratio, new, old, ratios = median_round(f"{out}/{key}-{n}.json" for n in range(1, rounds + 1))
    verdict = "<= 1.05" if ratio <= 1.05 else "<= 1.05 MISSED"
    missed |= ratio > 1.05
    print(f"| {label} (`{key}`) | {shown(new)} | {shown(old)} | {ratio:.2f} | {ratios[0]:.2f} to {ratios[-1]:.2f} "
          f"| {verdict} |")
sys.exit(1 if missed else 0)
PY
