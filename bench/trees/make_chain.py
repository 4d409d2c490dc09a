#!/usr/bin/env python3
"""Makes a chain of directories called d, LEVELS deep, below DIR, with one
small file f in each level: made by handles (each level opened from the one
above), so that no path length limits it.

    make_chain.py DIR LEVELS
"""
import os
import sys


def main():
    top, levels = sys.argv[1], int(sys.argv[2])
    os.makedirs(top, exist_ok=True)
    fd = os.open(top, os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(levels):
        os.mkdir("d", dir_fd=fd)
        below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = below
        file = os.open("f", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
        os.write(file, b"x")
        os.close(file)
    os.close(fd)


if __name__ == "__main__":
    main()
