// POSIX backend: generic UNIX code, and on Linux the file system's type.
//
// What a target drive's file system asks of the files copied onto it: the
// unit it allocates in, and whether it holds files of 4 GiB.
#include <sys/statvfs.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"

namespace quorva::platform::backend {

namespace {

bool Native(const char* directory, std::string* native) {
    if (!posix::NativePath(directory, native)) return false;
    if (native->empty()) *native = ".";
    return true;
}

}  // namespace

int AllocationUnit(const char* directory, uint64_t* bytes) {
    std::string native;
    if (!Native(directory, &native)) return OS_GONE;
    struct statvfs info;
    if (statvfs(native.c_str(), &info) != 0) return posix::ResultOfError(errno);
    // Some systems leave the fragment size 0 and mean the block size.
    const unsigned long unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    if (unit == 0) return OS_UNSUPPORTED;
    *bytes = static_cast<uint64_t>(unit);
    return OS_OK;
}

int TakesFilesOf4GiB(const char* directory, bool* takes) {
    std::string native;
    if (!Native(directory, &native)) return OS_GONE;
#if defined(__linux__)
    // The kernel's msdos and vfat drivers (FAT12, FAT16, FAT32) share one
    // magic number; exFAT has its own and takes big files.
    constexpr long FAT_MAGIC = 0x4d44;
    struct statfs info;
    if (statfs(native.c_str(), &info) != 0) return posix::ResultOfError(errno);
    *takes = static_cast<long>(info.f_type) != FAT_MAGIC;
    return OS_OK;
#else
    struct statvfs info;
    if (statvfs(native.c_str(), &info) != 0) return posix::ResultOfError(errno);
    *takes = true;
    return OS_OK;
#endif
}

}  // namespace quorva::platform::backend
