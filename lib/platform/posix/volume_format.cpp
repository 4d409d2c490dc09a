// POSIX backend: generic UNIX code, and on Linux the file system's type and
// the block device under a mount.
//
// What a target drive's format asks of the files copied onto it. The
// kernel's own drivers say what they are by their type; a FUSE mount says
// only that it is FUSE, and its block size is the driver's transfer size
// (fusefat shows 1 KiB on a volume of 4 KiB clusters), so there the volume
// itself is read: the block device the mount's device number names (never
// the mount's source text, which any FUSE user sets), its boot sector or
// superblock. Each decision is taken on what was opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"

namespace quorva::platform::backend {

namespace {

// Enough for a boot sector and an ext superblock at byte 1024.
constexpr size_t FIRST_SECTORS = 4096;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

bool ReadAt(int fd, unsigned char* buffer, size_t bytes, uint64_t offset) {
    size_t done = 0;
    while (done < bytes) {
        const ssize_t got = pread(fd, buffer + done, bytes - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

#if defined(__linux__)
// The device node of a block device number, from the kernel's own record
// of it in /sys; the node opened must be that very device.
int OpenBlockDevice(dev_t device) {
    char uevent[96];
    (void)std::snprintf(uevent, sizeof(uevent), "/sys/dev/block/%u:%u/uevent", major(device), minor(device));
    std::FILE* file = std::fopen(uevent, "re");
    if (file == nullptr) return -1;
    char line[256];
    std::string name;
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        if (std::strncmp(line, "DEVNAME=", 8) != 0) continue;
        name.assign(line + 8);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        break;
    }
    (void)std::fclose(file);
    if (name.empty() || name.find("..") != std::string::npos) return -1;
    const std::string node = "/dev/" + name;
    const int fd = open(node.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISBLK(info.st_mode) || info.st_rdev != device) {
        close(fd);
        return -1;
    }
    return fd;
}

// The volume's own record of its layout, where the caller may read it.
bool ReadVolume(dev_t device, VolumeLayout* layout) {
    if (major(device) == 0) return false;  // no block device: tmpfs, a FUSE driver on a file
    Descriptor volume(OpenBlockDevice(device));
    if (volume.Get() < 0) return false;
    unsigned char first[FIRST_SECTORS];
    if (!ReadAt(volume.Get(), first, sizeof(first), 0)) return false;
    VolumeLayout found = *layout;
    if (!LayoutOfFirstSectors(first, sizeof(first), &found)) return false;
    uint64_t offset = 0;
    uint64_t bytes = 0;
    // A full fixed root takes no more entries however free the volume is.
    if (FatRootRegion(first, sizeof(first), &offset, &bytes) && bytes <= uint64_t{65536} * 32) {
        std::string root(static_cast<size_t>(bytes), '\0');
        auto* data = reinterpret_cast<unsigned char*>(&root[0]);
        if (ReadAt(volume.Get(), data, root.size(), offset)) found.rootEntriesFree = FreeFatEntries(data, root.size());
    }
    *layout = found;
    return true;
}

// The kernel's own drivers, by the type statfs names.
// The low 32 bits are the magic number, whether the word is signed or not.
VolumeFormat FormatOfType(uint32_t type) {
    switch (type) {
    case 0x4d44: return VolumeFormat::FAT32;  // msdos and vfat, FAT12/16/32 alike
    case 0x2011BAB0: return VolumeFormat::EXFAT;
    case 0x5346544e:  // the old ntfs driver
    case 0x7366746e: return VolumeFormat::NTFS;  // ntfs3
    case 0xEF53: return VolumeFormat::EXT4;  // ext2, ext3 and ext4 alike
    case 0x01021994:  // tmpfs
    case 0x858458f6: return VolumeFormat::TMPFS;  // ramfs
    case 0x9123683E: return VolumeFormat::BTRFS;
    case 0x58465342: return VolumeFormat::XFS;
    case 0x6969:  // nfs
    case 0x517B:  // smb
    case 0xFF534D42:  // cifs
    case 0xFE534D42:  // smb2
    case 0x564c:  // ncp
    case 0x73757245:  // coda
    case 0x61636673: return VolumeFormat::NETWORK;  // afs
    case 0x65735546: return VolumeFormat::UNKNOWN;  // FUSE, whatever it serves
    default: return VolumeFormat::OTHER;
    }
}
#endif

}  // namespace

OsResult VolumeLayoutOf(const char* directory, VolumeLayout* layout) {
    std::string native;
    if (!posix::NativePath(directory, &native)) return OsCode::GONE;
    if (native.empty()) native = ".";
    Descriptor opened(open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.Get() < 0) return posix::ResultOfError(errno);
    struct statvfs space;
    struct stat info;
    if (fstatvfs(opened.Get(), &space) != 0 || fstat(opened.Get(), &info) != 0) return posix::ResultOfError(errno);
    VolumeLayout found;
    // Some systems leave the fragment size 0 and mean the block size.
    found.unit = space.f_frsize != 0 ? space.f_frsize : space.f_bsize;
    found.freeInodes = static_cast<uint64_t>(space.f_favail);
#if defined(__linux__)
    struct statfs system;
    if (fstatfs(opened.Get(), &system) != 0) return posix::ResultOfError(errno);
    found.format = FormatOfType(static_cast<uint32_t>(system.f_type));
    const bool kernelKnows = found.format != VolumeFormat::UNKNOWN && found.format != VolumeFormat::OTHER;
    const VolumeLayout reported = found;
    if (!ReadVolume(info.st_dev, &found)) {
        found = reported;
        if (!kernelKnows) {
            // Not the driver's transfer size: at least the page most
            // volumes allocate in, and the count says it is an estimate.
            found.format = found.format == VolumeFormat::OTHER ? VolumeFormat::OTHER : VolumeFormat::UNKNOWN;
            if (found.unit < 4096) found.unit = 4096;
        }
        // Without the superblock, the features ext4 makes by default.
        if (found.format == VolumeFormat::EXT4) found.extFeatures = EXT_EXTENTS | EXT_DIR_INDEX | EXT_METADATA_CSUM;
        if (found.format == VolumeFormat::NTFS) found.recordBytes = 1024;
        if (found.format == VolumeFormat::NTFS) found.indexBlockBytes = 4096;
    } else if (kernelKnows && found.format != reported.format &&
               !(reported.format == VolumeFormat::FAT32 &&
                 (found.format == VolumeFormat::FAT12 || found.format == VolumeFormat::FAT16)) &&
               !(reported.format == VolumeFormat::EXT4 &&
                 (found.format == VolumeFormat::EXT2 || found.format == VolumeFormat::EXT3))) {
        // The device holds another format than the kernel serves from it:
        // trust neither beyond the kernel's own unit.
        found = reported;
        found.format = VolumeFormat::OTHER;
    }
    // Linux's NTFS drivers, ntfs-3g and ntfs3, make no 8.3 names.
    found.shortNames = false;
#endif
    *layout = found;
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
