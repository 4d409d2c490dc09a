#!/usr/bin/env python3
"""Paired rounds of the fit check against du -sb, gdu and the minimal walk.

    bench/fit_check/rounds.py [--rounds 5] [--only warm,cold,remote,small]

Each round times, in one hyperfine run (-N, so process start is included),
"quorva C: /P=<tree> /X", "du -sb <tree>", "gdu -n -s -p <tree>" (where
installed) and floor_walk (the minimal walk, floor_walk.cpp); the figures
are the medians over the rounds of each command's median, and the median of
the rounds' ratios. Scenarios:

  warm    the big tree (100,000 files), page cache warm
  cold    the big tree, page cache dropped before every run (root only);
          floor_walk with as many directory reads in flight as the tool
          takes on a slow drive (--threads 32)
  remote  3,000 files through bench/remote's delay_mirror at 1 ms a call
          (needs /dev/fuse); floor_walk as for cold
  small   1,000 files in 50 directories, warm

Beside the times: the tool's peak memory (/usr/bin/time -v) per scenario, and
the system calls (strace -c -f) of the tool against the main branch's build
(MAIN_TOOL, default /work/main/build/native/quorva) on the small and the
big tree. Environment: QUORVA_BENCH_BUILD (the build directory, default
build/native), TREE (default /tmp/quorva-bench/tree), REMOTE_TREE (default
/tmp/quorva-remote/t3000).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
build = os.environ.get("QUORVA_BENCH_BUILD", os.path.join(root, "build", "native"))
tree = os.environ.get("TREE", "/tmp/quorva-bench/tree")
small = tree + "-small"
remote_tree = os.environ.get("REMOTE_TREE", "/tmp/quorva-remote/t3000")
main_tool = os.environ.get("MAIN_TOOL", "/work/main/build/native/quorva")
tool = os.path.join(build, "quorva")
floor = os.path.join(build, "bench", "fit_check", "floor_walk")
mirror = os.path.join(build, "bench", "remote", "delay_mirror")
have_gdu = shutil.which("gdu") is not None
DROP = 'sh -c "sync; echo 3 > /proc/sys/vm/drop_caches"'


def make_tree(path, files=None, directories=None):
    if os.path.exists(path + ".complete"):
        return
    shutil.rmtree(path, ignore_errors=True)
    arguments = [sys.executable, os.path.join(here, "make_tree.py"), path]
    if files:
        arguments += [str(files), str(directories)]
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL)
    open(path + ".complete", "w").close()


def hyperfine(commands, runs, warmup=0, prepare=None):
    with tempfile.NamedTemporaryFile(suffix=".json") as export:
        arguments = ["hyperfine", "-N", "-i", "--runs", str(runs), "--warmup", str(warmup),
                     "--export-json", export.name]
        if prepare:
            arguments += ["--prepare", prepare]
        subprocess.run(arguments + [c for _, c in commands], check=True, stdout=subprocess.DEVNULL)
        results = json.load(open(export.name))["results"]
    return {name: statistics.median(r["times"]) * 1000 for (name, _), r in zip(commands, results)}


def rounds_of(name, commands, rounds, runs, warmup=0, prepare=None):
    per_round = []
    for number in range(1, rounds + 1):
        times = hyperfine(commands, runs, warmup, prepare)
        per_round.append(times)
        print(f"  {name} round {number}: " + ", ".join(f"{k} {v:.1f} ms" for k, v in times.items()), flush=True)
    medians = {k: statistics.median(r[k] for r in per_round) for k in per_round[0]}
    ratios = {k: statistics.median(r["quorva"] / r[k] for r in per_round) for k in per_round[0] if k != "quorva"}
    line = f"{name}: " + ", ".join(f"{k} {v:.1f} ms" for k, v in medians.items())
    line += "; quorva / " + ", ".join(f"{k} {v:.3f}" for k, v in ratios.items())
    print(line, flush=True)
    return medians, ratios


def peak_kib(arguments, environment=None):
    done = subprocess.run(["/usr/bin/time", "-v"] + arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True, env=environment)
    for line in done.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    return -1


def system_calls(arguments):
    with tempfile.NamedTemporaryFile(suffix=".txt") as out:
        subprocess.run(["strace", "-c", "-f", "-o", out.name] + arguments, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        for line in open(out.name):
            fields = line.split()
            if fields and fields[-1] == "total":
                return int(fields[3]) if len(fields) >= 5 else int(fields[2])
    return -1


def commands_for(path, floor_arguments, drive=None):
    target = f"/P={path}" if drive is None else "/P=C:"
    prefix = "" if drive is None else f"env QUORVA_DRIVE_C={drive} "
    commands = [("quorva", f"{prefix}{tool} C: {target} /X"), ("du", f"du -sb {path}")]
    if have_gdu:
        commands.append(("gdu", f"gdu -n -s -p {path}"))
    commands.append(("floor", f"{floor} {floor_arguments} {path}".replace("  ", " ")))
    return commands


def check(label, value, limit):
    verdict = "met" if value <= limit else "MISSED"
    print(f"    {label}: {value:.3f} (target <= {limit}) {verdict}")
    return value <= limit


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", default="warm,cold,remote,small")
    options = parser.parse_args()
    wanted = options.only.split(",")
    make_tree(tree)
    make_tree(small, 1000, 50)
    met = True
    print(f"load: {open('/proc/loadavg').read().split()[:3]}; gdu {'installed' if have_gdu else 'missing'}")

    if "warm" in wanted:
        subprocess.run(["du", "-sb", tree], stdout=subprocess.DEVNULL)
        _, ratios = rounds_of("warm 100,000 files", commands_for(tree, ""), options.rounds, 5, warmup=1)
        met &= check("warm / du", ratios["du"], 0.26)
        met &= check("warm / minimal walk", ratios["floor"], 1.05)
        print(f"    peak memory: {peak_kib([tool, 'C:', '/P=' + tree, '/X'])} KiB")
        print(f"    system calls: quorva {system_calls([tool, 'C:', '/P=' + tree, '/X'])}, "
              f"main's build {system_calls([main_tool, 'C:', '/P=' + tree, '/X'])}")

    if "cold" in wanted:
        if os.geteuid() != 0:
            print("cold: needs root (drop_caches)")
        else:
            medians, ratios = rounds_of("cold 100,000 files", commands_for(tree, "--threads 32"), options.rounds, 1,
                                        prepare=DROP)
            met &= check("cold / minimal walk (32 threads)", ratios["floor"], 1.1)
            if have_gdu:
                met &= check("cold / gdu", ratios["gdu"], 1.0)
            subprocess.run(["du", "-sb", tree], stdout=subprocess.DEVNULL)

    if "remote" in wanted:
        if not os.path.exists("/dev/fuse") or not os.path.exists(mirror):
            print("remote: needs /dev/fuse and delay_mirror")
        else:
            make_tree(remote_tree, 3000, 150)
            mount = tempfile.mkdtemp(prefix="quorva-rounds-")
            server = subprocess.Popen([mirror, remote_tree, mount, "1000"])
            try:
                for _ in range(200):
                    if os.path.ismount(mount):
                        break
                    time.sleep(0.05)
                _, ratios = rounds_of("remote 1 ms, 3,000 files",
                                      commands_for(mount, "--threads 32", drive=mount), options.rounds, 1)
                met &= check("remote / du", ratios["du"], 0.04)
                if have_gdu:
                    met &= check("remote / gdu", ratios["gdu"], 0.10)
                met &= check("remote / minimal walk (32 threads)", ratios["floor"], 1.3)
                environment = dict(os.environ, QUORVA_DRIVE_C=mount)
                print(f"    peak memory: {peak_kib([tool, 'C:', '/P=C:', '/X'], environment)} KiB")
            finally:
                subprocess.run(["fusermount3", "-u", mount])
                server.wait()
                os.rmdir(mount)

    if "small" in wanted:
        _, ratios = rounds_of("small 1,000 files", commands_for(small, ""), options.rounds, 30, warmup=3)
        met &= check("small / minimal walk", ratios["floor"], 1.1)
        peak = peak_kib([tool, "C:", "/P=" + small, "/X"])
        print(f"    peak memory: {peak} KiB (target <= 32768)")
        met &= peak <= 32768
        ours = system_calls([tool, "C:", "/P=" + small, "/X"])
        theirs = system_calls([main_tool, "C:", "/P=" + small, "/X"])
        print(f"    system calls: quorva {ours}, main's build {theirs}")
        met &= check("small: system calls / main's", ours / theirs, 0.6)

    print("all targets met" if met else "some targets missed")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
