#!/usr/bin/env python3
"""Times two commands in turns: ours, peer, ours, peer, ... (the one that
starts alternates), each run after the same preparing command.

The disk of a shared machine drifts between slow and fast stretches that
last several runs; timing all runs of one command before those of the other
(as hyperfine does) lets such a stretch fall on one side only. In turns,
both meet the same stretches.

    paired.py --runs N --prepare CMD --json OUT NAME1 CMD1 NAME2 CMD2

Writes OUT in hyperfine's layout (results[i].median, .mean, .times, .user,
.system), which the summary of run.sh reads, and prints one line per command.
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import time


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(command, shell=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit(f"{command}: ended with {done.returncode}")
    return wall, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--prepare", default="true")
    parser.add_argument("--json", required=True)
    parser.add_argument("pairs", nargs=4)
    arguments = parser.parse_args()
    names = arguments.pairs[0::2]
    commands = arguments.pairs[1::2]
    samples = [[], []]
    for run in range(arguments.warmup + arguments.runs):
        order = (0, 1) if run % 2 == 0 else (1, 0)
        for side in order:
            subprocess.run(arguments.prepare, shell=True, check=True)
            sample = timed(commands[side])
            if run >= arguments.warmup:
                samples[side].append(sample)
    results = []
    for side in (0, 1):
        times = [s[0] for s in samples[side]]
        results.append({
            "command": names[side],
            "times": times,
            "mean": statistics.mean(times),
            "median": statistics.median(times),
            "min": min(times),
            "max": max(times),
            "user": statistics.mean(s[1] for s in samples[side]),
            "system": statistics.mean(s[2] for s in samples[side]),
        })
        print(f"{names[side]}: median {results[-1]['median']:.3f} s, range {min(times):.3f} s to {max(times):.3f} s, "
              f"user {results[-1]['user']:.3f} s, system {results[-1]['system']:.3f} s ({len(times)} runs)")
    print(f"ratio of medians {names[0]} / {names[1]}: {results[0]['median'] / results[1]['median']:.2f}")
    with open(arguments.json, "w") as out:
        json.dump({"results": results}, out, indent=1)


if __name__ == "__main__":
    main()
