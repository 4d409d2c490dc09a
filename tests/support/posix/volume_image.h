// A file-system image made, put on a loop device and mounted for one test
// (root on Linux, with the formatter and driver of its format installed),
// unmounted and detached again when the object goes, on failure too. FAT32
// goes through fusefat, exFAT through exfat-fuse, NTFS through ntfs-3g,
// ext4 through the kernel: what this machine's kernel lacks, FUSE serves.
#pragma once

#include <cstdint>
#include <string>

namespace quorva::testing {

enum class ImageFormat { FAT32, EXFAT, NTFS, EXT4 };

class VolumeImage {
public:
    // The image file and its mount point go into directory (a host path).
    VolumeImage(ImageFormat format, const std::string& directory);
    ~VolumeImage();
    VolumeImage(const VolumeImage&) = delete;
    VolumeImage& operator=(const VolumeImage&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::string& MountPoint() const { return mountPoint_; }
    // The cluster or block the image was made with.
    uint64_t Unit() const { return unit_; }
    // The bytes free to the caller, after everything written is on the volume.
    uint64_t Available() const;
    // Grows or shrinks a file of its own in the root until the free bytes are
    // at most target and less than a unit below it; the free bytes then.
    uint64_t FillTo(uint64_t target);

private:
    std::string image_;
    std::string mountPoint_;
    std::string device_;
    uint64_t unit_ = 0;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace quorva::testing
