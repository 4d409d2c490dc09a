#!/usr/bin/env python3
"""Builds the benchmark tree: about 37,000 directories (fan-out 8, five
levels below the top), 100,000 files of 0 to 64 KiB as sparse files, 20 to a
directory, with some dot-named files and directories.

    make_tree.py <dir> [files directories]
                            the directory must not exist yet; with counts,
                            that many files in that many directories (the
                            top included), filled breadth first
"""
import os
import random
import sys

FAN_OUT = 8
LEVELS = 5
FILES = 100_000
FILES_PER_DIRECTORY = 20
MAX_SIZE = 64 * 1024


def main():
    top = sys.argv[1]
    files = int(sys.argv[2]) if len(sys.argv) > 3 else FILES
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else None
    random.seed(20071224)
    os.makedirs(top)
    directories = [top]
    frontier = [top]
    for level in range(LEVELS):
        following = []
        for parent in frontier:
            for k in range(FAN_OUT):
                if limit is not None and len(directories) + len(following) >= limit:
                    break
                name = f".d{k}" if k == FAN_OUT - 1 and level % 2 == 0 else f"d{k}"
                path = os.path.join(parent, name)
                os.mkdir(path)
                following.append(path)
        directories += following
        frontier = following
    holders = files // FILES_PER_DIRECTORY
    stride = len(directories) / holders
    for i in range(holders):
        directory = directories[int(i * stride)]
        for j in range(FILES_PER_DIRECTORY):
            name = f".f{j}" if j % 10 == 0 else f"f{j}.dat"
            fd = os.open(os.path.join(directory, name), os.O_CREAT | os.O_WRONLY | os.O_TRUNC, 0o644)
            os.ftruncate(fd, random.randint(0, MAX_SIZE))
            os.close(fd)
    print(f"{len(directories)} directories, {holders * FILES_PER_DIRECTORY} files")


if __name__ == "__main__":
    main()
