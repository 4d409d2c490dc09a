// POSIX backend: generic UNIX code, and on Linux the file system's type.
//
// What a target drive's file system asks of the files copied onto it: the
// unit it allocates in, and whether it holds files of 4 GiB.
#include <sys/statvfs.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <string>

#include "platform/backend.h"
#include "platform/posix/native_path.h"

namespace quorva::platform::backend {

namespace {

bool Native(const char* directory, std::string* native) {
    if (!posix::NativePath(directory, native)) return false;
    if (native->empty()) *native = ".";
    return true;
}

}  // namespace

bool AllocationUnit(const char* directory, uint64_t* bytes) {
    std::string native;
    if (!Native(directory, &native)) return false;
    struct statvfs info;
    if (statvfs(native.c_str(), &info) != 0) return false;
    // Some systems leave the fragment size 0 and mean the block size.
    const unsigned long unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    if (unit == 0) return false;
    *bytes = static_cast<uint64_t>(unit);
    return true;
}

bool TakesFilesOf4GiB(const char* directory, bool* takes) {
    std::string native;
    if (!Native(directory, &native)) return false;
#if defined(__linux__)
    // The kernel's msdos and vfat drivers (FAT12, FAT16, FAT32) share one
    // magic number; exFAT has its own and takes big files.
    constexpr long FAT_MAGIC = 0x4d44;
    struct statfs info;
    if (statfs(native.c_str(), &info) != 0) return false;
    *takes = static_cast<long>(info.f_type) != FAT_MAGIC;
    return true;
#else
    struct statvfs info;
    if (statvfs(native.c_str(), &info) != 0) return false;
    *takes = true;
    return true;
#endif
}

}  // namespace quorva::platform::backend
