#!/usr/bin/env python3
"""Makes a chain of directories called d, LEVELS deep, below DIR, with one
small file f in each level: made by handles (each level opened from the one
above), so that no path length limits it. With --siblings each level holds
an empty directory e beside d as well, which waits while the walk goes down
the chain: a walk over many directories at once then holds more than its
handle budget and reaches levels again by name.

    make_chain.py [--siblings] DIR LEVELS
"""
import os
import sys


def main():
    arguments = sys.argv[1:]
    siblings = "--siblings" in arguments
    if siblings:
        arguments.remove("--siblings")
    top, levels = arguments[0], int(arguments[1])
    os.makedirs(top, exist_ok=True)
    fd = os.open(top, os.O_RDONLY | os.O_DIRECTORY)
    for _ in range(levels):
        if siblings:
            os.mkdir("e", dir_fd=fd)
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
