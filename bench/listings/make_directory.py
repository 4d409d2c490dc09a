#!/usr/bin/env python3
"""One directory of 50,000 files for the listing benchmark.

Names mix cases, extensions and lengths; sizes (sparse, 0 to 1 MiB) and
last-write times (spread over a year) vary, so that every sort order has
real work to do.
"""
import os
import random
import sys

directory = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
os.makedirs(directory, exist_ok=True)
rng = random.Random(8)
extensions = ["txt", "DOC", "dat", "csv", "", "log", "Xml", "tmp"]
now = 1_760_000_000
for i in range(count):
    stem = "".join(rng.choice("abcdefghijKLMNOPqrstuvwxyz0123456789_") for _ in range(rng.randint(3, 24)))
    extension = extensions[i % len(extensions)]
    name = f"{stem}{i:05d}" + (f".{extension}" if extension else "")
    path = os.path.join(directory, name)
    with open(path, "wb") as handle:
        handle.truncate(rng.randint(0, 1 << 20))
    stamp = now - rng.randint(0, 365 * 86400)
    os.utime(path, (stamp, stamp))
