#!/usr/bin/env python3
"""What /C counts against what a copy takes, on real file-system images.

    measure.py <copy_count> [--big]

As root: for each format and writer, a fresh image on a loop device, mounted
by the driver this machine has (the kernel's ext4; fusefat, exfat-fuse and
ntfs-3g, which need no kernel module of their own; mtools as a second FAT
writer, with fusefat mounting the result), one tree copied at a time (cp -r,
or mcopy -s), the free space read before and after. Prints one row per
format and tree: bytes, what /C counts (copy_count), what the copy took, the
ratio. --big adds a file of 4 GiB and 1 MiB where the format takes it (it
writes that much). Every image is unmounted and detached on every way out.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

COPY_COUNT = sys.argv[1]
BIG = "--big" in sys.argv
MIB = 1 << 20


def run(*command, check=True, **kw):
    return subprocess.run(command, check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def write(path, size, fill=b"q"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        block = fill * 65536
        left = size
        while left > 0:
            f.write(block[: min(left, len(block))])
            left -= min(left, len(block))


# The trees; small is what fusefat and mtools take in reasonable time (fusefat writes a
# folder of long names in quadratic time and takes ASCII names only; mtools
# runs out of 8.3 forms for thousands of names of one beginning).
def make_trees(base, small):
    trees = {}
    scale = 1 if not small else 15

    t = os.path.join(base, "lange_namen")
    for i in range(3000 // scale):
        write(os.path.join(t, ("datei_%05d_" % i).ljust(40, "x")), 2000)
    trees["long names, one folder"] = t

    t = os.path.join(base, "kette")
    d = t
    for i in range(200 // (scale // 3 or 1)):
        d = os.path.join(d, "ebene%03d" % i)
    os.makedirs(d)
    write(os.path.join(d, "ende.txt"), 10)
    trees["deep chain"] = t

    t = os.path.join(base, "gemischt")
    rnd = random.Random(31)
    for i in range(1500 // scale):
        size = rnd.choice([rnd.randrange(0, 200), rnd.randrange(200, 8192), rnd.randrange(8192, 300000)])
        write(os.path.join(t, "ordner%02d" % (i % 20), "datei%04d.bin" % i), size)
    trees["mixed sizes"] = t

    t = os.path.join(base, "leer")
    for i in range(600 // scale):
        write(os.path.join(t, "leere_datei_%04d" % i), 0)
    for i in range(200 // scale):
        os.makedirs(os.path.join(t, "leerer_ordner_%04d" % i))
    trees["empty files and folders"] = t

    t = os.path.join(base, "kurz")
    for i in range(600 // scale):
        write(os.path.join(t, "F%05d.TXT" % i), 1000)
    trees["upper-case 8.3 names"] = t

    if not small:
        t = os.path.join(base, "schriften")
        words = ["Ελληνικά_αρχείο", "Русский_файл", "日本語のファイル", "中文文件名", "עברית_קובץ", "한국어_파일",
                 "emoji_\U0001F600\U0001F680", "Dänisch_Ørsted_Straße"]
        for i in range(800):
            write(os.path.join(t, "%s_%03d.txt" % (words[i % len(words)], i)), 3000)
        trees["names in several scripts"] = t
    return trees


def avail(mount):
    os.sync()
    s = os.statvfs(mount)
    return s.f_bavail * s.f_frsize


class Image:
    def __init__(self, work, name, size, mkfs):
        self.path = os.path.join(work, name + ".img")
        self.mount = os.path.join(work, name)
        self.device = None
        self.mounted = False
        with open(self.path, "wb") as f:
            f.truncate(size)
        run(*mkfs, self.path)
        self.attach()
        os.makedirs(self.mount, exist_ok=True)

    def attach(self):
        self.device = run("losetup", "-f", "--show", self.path).stdout.strip()

    def detach(self):
        if self.device:
            run("losetup", "-d", self.device, check=False)
            self.device = None

    def mount_with(self, driver):
        commands = {
            "kernel": ["mount", self.device, self.mount],
            "fusefat": ["fusefat", "-o", "rw+,blkdev,fsname=" + self.device, self.device, self.mount],
            "exfat-fuse": ["mount.exfat-fuse", self.device, self.mount],
            "ntfs-3g": ["ntfs-3g", self.device, self.mount],
        }
        run(*commands[driver])
        self.mounted = True

    def unmount(self):
        if self.mounted:
            if run("umount", self.mount, check=False).returncode != 0:
                run("umount", "-l", self.mount, check=False)
            self.mounted = False

    def close(self):
        self.unmount()
        self.detach()
        os.remove(self.path)


def counted(tree, target):
    fields = run(COPY_COUNT, tree, target).stdout.split()
    return int(fields[0]), int(fields[1]), fields[2], int(fields[3])


def mtools_free(image):
    lines = run("mdir", "-i", image.path, "::/").stdout.strip().splitlines()
    return int(lines[-1].split("bytes free")[0].replace(" ", ""))


def copy_and_measure(image, driver, writer, tree):
    if writer == "mtools":
        # mtools writes and counts the image file, detached, so that no cache
        # of the loop device holds an older state, and before any other
        # driver touched it (fusefat marks the FAT in a way mtools refuses);
        # fusefat mounts the result for the count.
        image.detach()
        before = mtools_free(image)
        run("mcopy", "-s", "-i", image.path, tree, "::/")
        after = mtools_free(image)
        image.attach()
        image.mount_with(driver)
    else:
        image.mount_with(driver)
        before = avail(image.mount)
        run("cp", "-r", "--sparse=never", tree, image.mount + "/")
        after = avail(image.mount)
    count, size, fmt, unit = counted(tree, image.mount)
    image.unmount()
    return size, count, before - after, fmt, unit


FORMATS = [
    # name, image size, mkfs, driver, writer, small trees
    ("FAT16, 2 KiB (fusefat)", 96 * MIB, ["mkfs.fat", "-F", "16", "-s", "4"], "fusefat", "cp", True),
    ("FAT16, 2 KiB (mtools)", 96 * MIB, ["mkfs.fat", "-F", "16", "-s", "4"], "fusefat", "mtools", True),
    ("FAT32, 4 KiB (fusefat)", 300 * MIB, ["mkfs.fat", "-F", "32", "-s", "8"], "fusefat", "cp", True),
    ("FAT32, 4 KiB (mtools)", 300 * MIB, ["mkfs.fat", "-F", "32", "-s", "8"], "fusefat", "mtools", True),
    ("FAT32, 32 KiB (mtools)", 2100 * MIB, ["mkfs.fat", "-F", "32", "-s", "64"], "fusefat", "mtools", True),
    ("exFAT, 4 KiB (exfat-fuse)", 256 * MIB, ["mkfs.exfat", "-c", "4K"], "exfat-fuse", "cp", False),
    ("NTFS, 4 KiB (ntfs-3g)", 256 * MIB, ["mkfs.ntfs", "-q", "-F", "-f", "-c", "4096"], "ntfs-3g", "cp", False),
    ("ext4, 4 KiB (kernel)", 256 * MIB, ["mkfs.ext4", "-q", "-F", "-m", "0", "-b", "4096"], "kernel", "cp", False),
    ("ext4, 1 KiB (kernel)", 256 * MIB, ["mkfs.ext4", "-q", "-F", "-m", "0", "-b", "1024"], "kernel", "cp", False),
]


def main():
    if os.geteuid() != 0:
        print("bench/allocation needs root (loop devices, mounts)")
        return 2
    work = tempfile.mkdtemp(prefix="quorva-allocation-")
    rows = []
    try:
        trees = {False: make_trees(os.path.join(work, "trees"), False),
                 True: make_trees(os.path.join(work, "trees-small"), True)}
        if BIG:
            big = os.path.join(work, "gross")
            write(os.path.join(big, "film.mkv"), 4 * 1024 * MIB + MIB)
        for name, size, mkfs, driver, writer, small in FORMATS:
            chosen = dict(trees[small])
            if writer == "mtools":
                chosen.pop("names in several scripts", None)
            if BIG and not name.startswith("FAT") and not name.startswith("ext4, 1"):
                chosen["a file of 4 GiB + 1 MiB"] = big
            for tree_name, tree in chosen.items():
                grow = 5 * 1024 * MIB if tree_name.startswith("a file") else 0
                image = Image(work, "bild", size + grow, mkfs)
                try:
                    nbytes, count, took, fmt, unit = copy_and_measure(image, driver, writer, tree)
                finally:
                    image.close()
                ratio = count / took if took > 0 else float("inf")
                rows.append((name, tree_name, nbytes, count, took, ratio, fmt, unit))
                print("| %s | %s | %s | %s | %s | %.4f |" % (name, tree_name, format(nbytes, ","),
                                                               format(count, ","), format(took, ","), ratio),
                      flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    under = [r for r in rows if r[3] < r[4]]
    for r in under:
        print("UNDER: %s, %s: counted %d, took %d (seen as %s, %d)" % (r[0], r[1], r[3], r[4], r[6], r[7]))
    return 1 if under else 0


if __name__ == "__main__":
    sys.exit(main())
