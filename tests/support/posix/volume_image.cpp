/*
 * Builds a file-system image with command-line tools, attaches it to a loop device, mounts it, and
 * can then steer its free space towards a target. A recipe for the format supplies the size, the
 * unit and the commands; the constructor runs them in order and stops with a reason at the first
 * that fails. The destructor undoes the steps in reverse, going by mounted_ and device_.
 */
#include "support/posix/volume_image.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace quorva::testing {

namespace {

struct Recipe {
    const char* tool;  // what must be installed
    uint64_t bytes;
    // Must match the cluster or block size that format asks for, as FillTo counts in it.
    uint64_t unit;
    std::string format;  // the formatter, without the image
    std::string mount;  // with %d for the device and %m for the mount point
};

// Small images: FAT32 needs 65,525 clusters, and 2 KiB clusters against
// fusefat's 1 KiB blocks show that the volume's cluster is read.
Recipe RecipeOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::FAT32:
        // 4 sectors of 512 bytes make the 2048-byte unit, and 140 MiB / 2048 = 71,680 clusters,
        // which leaves room for the tables above the FAT32 minimum.
        return {"fusefat", 140ull << 20, 2048, "mkfs.fat -F 32 -s 4", "fusefat -o rw+,blkdev,fsname=%d %d %m"};
    case ImageFormat::EXFAT:
        return {"mount.exfat-fuse", 48ull << 20, 4096, "mkfs.exfat -c 4K", "mount.exfat-fuse %d %m"};
    case ImageFormat::NTFS: return {"ntfs-3g", 48ull << 20, 4096, "mkfs.ntfs -q -F -f -c 4096", "ntfs-3g %d %m"};
    // With -m 0 no blocks are reserved for root, so the free bytes that Available reports leave
    // none out.
    case ImageFormat::EXT4: return {"mkfs.ext4", 32ull << 20, 4096, "mkfs.ext4 -q -F -m 0 -b 4096", "mount %d %m"};
    }
    return {};
}

bool Quiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The exit status is dropped: a command that fails shows only in its text, which the caller has to
// check.
std::string Output(const std::string& command) {
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) text += buffer;
    pclose(pipe);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string Replaced(std::string text, const std::string& device, const std::string& mountPoint) {
    // Searches from the start after each replacement, so a device or mount point must not itself
    // contain a placeholder, or the loop would not end.
    for (size_t at; (at = text.find("%d")) != std::string::npos;) text.replace(at, 2, device);
    for (size_t at; (at = text.find("%m")) != std::string::npos;) text.replace(at, 2, mountPoint);
    return text;
}

}  // namespace

VolumeImage::VolumeImage(ImageFormat format, const std::string& directory)
    : image_(directory + "/bild.img"), mountPoint_(directory + "/laufwerk") {
    const Recipe recipe = RecipeOf(format);
    unit_ = recipe.unit;
    if (geteuid() != 0) {
        reason_ = "making and mounting an image needs root";
        return;
    }
    if (!Quiet(std::string("command -v ") + recipe.tool) || !Quiet("command -v losetup")) {
        reason_ = std::string(recipe.tool) + " is not installed (scripts/install-deps.sh)";
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(mountPoint_, error);
    if (!Quiet("truncate -s " + std::to_string(recipe.bytes) + " " + image_) || !Quiet(recipe.format + " " + image_)) {
        reason_ = "cannot make the image: " + recipe.format;
        return;
    }
    device_ = Output("losetup -f --show " + image_ + " 2>/dev/null");
    if (device_.rfind("/dev/", 0) != 0) {
        // Cleared so that the destructor does not try to detach something that is no device.
        device_.clear();
        reason_ = "no loop device to be had";
        return;
    }
    mounted_ = Quiet(Replaced(recipe.mount, device_, mountPoint_));
    if (!mounted_) reason_ = "cannot mount the image here: " + Replaced(recipe.mount, device_, mountPoint_);
}

VolumeImage::~VolumeImage() {
    // The mount holds the loop device, so it goes first; a busy one is detached lazily.
    if (mounted_ && !Quiet("umount " + mountPoint_)) Quiet("umount -l " + mountPoint_);
    if (!device_.empty()) Quiet("losetup -d " + device_);
    std::error_code error;
    std::filesystem::remove(image_, error);
}

uint64_t VolumeImage::Available() const {
    sync();
    struct statvfs info;
    if (statvfs(mountPoint_.c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

uint64_t VolumeImage::FillTo(uint64_t target) {
    const std::string filler = mountPoint_ + "/fuellung.bin";
    const std::vector<char> zeros(unit_, '\0');
    for (int round = 0; round < 16; ++round) {
        const uint64_t free = Available();
        // The first comparison keeps the unsigned subtraction from wrapping.
        if (free <= target && target - free < unit_) return free;
        const int file = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) return free;
        const off_t size = lseek(file, 0, SEEK_END);
        if (free > target) {
            // Rounded up, to land at or below the target: with 40,960 free, a target of 10,000 and
            // a unit of 4096, 8 units are written and 8192 stay free. Should the file system take
            // more for itself, the next round measures again and corrects.
            for (uint64_t units = (free - target + unit_ - 1) / unit_; units > 0; --units) {
                if (write(file, zeros.data(), zeros.size()) != static_cast<ssize_t>(zeros.size())) break;
            }
        } else {
            // Rounded down, so that giving space back does not overshoot: 4096 free and a target
            // of 10,000 cut one unit, for 8192 free.
            const off_t less = static_cast<off_t>((target - free) / unit_ * unit_);
            if (ftruncate(file, size > less ? size - less : 0) != 0) {
                close(file);
                return free;
            }
        }
        fsync(file);
        close(file);
    }
    return Available();
}

}  // namespace quorva::testing
