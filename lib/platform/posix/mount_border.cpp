// POSIX backend: generic UNIX code, and Linux's statx and /proc where they
// tell more than device numbers do.
//
// Whether an open directory is the root of a mounted file system. Device
// numbers alone cannot tell it: a bind mount of a directory of the same file
// system has its parent's device, and a btrfs subvolume has a device of its
// own without being mounted anywhere. The mount identity tells it: the
// kernel's mount-root attribute where it reports one, else the mount id of
// the directory against that of its parent, and only where neither is to be
// had the device numbers.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"

namespace quorva::platform::backend {

namespace {

enum class Answer { YES, NO, UNKNOWN };

#if defined(STATX_ATTR_MOUNT_ROOT) && defined(STATX_MNT_ID)
Answer MountRootAttribute(int directory) {
    struct statx info;
    if (statx(directory, "", AT_EMPTY_PATH, STATX_TYPE, &info) != 0) return Answer::UNKNOWN;
    if ((info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0) return Answer::UNKNOWN;
    return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0 ? Answer::YES : Answer::NO;
}

bool StatxMountId(int directory, uint64_t* id) {
    struct statx info;
    if (statx(directory, "", AT_EMPTY_PATH, STATX_MNT_ID, &info) != 0) return false;
    if ((info.stx_mask & STATX_MNT_ID) == 0) return false;
    *id = info.stx_mnt_id;
    return true;
}
#else
Answer MountRootAttribute(int) { return Answer::UNKNOWN; }
bool StatxMountId(int, uint64_t*) { return false; }
#endif

// Linux from 3.15 names the mount of every open descriptor in its fdinfo.
bool FdinfoMountId(int directory, uint64_t* id) {
    char name[64];
    (void)std::snprintf(name, sizeof(name), "/proc/self/fdinfo/%d", directory);
    std::FILE* info = std::fopen(name, "re");
    if (info == nullptr) return false;
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof(line), info) != nullptr) {
        if (std::strncmp(line, "mnt_id:", 7) != 0) continue;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(line + 7, &end, 10);
        found = end != line + 7;
        *id = value;
    }
    (void)std::fclose(info);
    return found;
}

bool MountId(int directory, uint64_t* id) { return StatxMountId(directory, id) || FdinfoMountId(directory, id); }

}  // namespace

OsResult MountBorder(DirectoryHandle handle, bool* mountRoot) {
    *mountRoot = true;
    const int directory = static_cast<int>(handle);
    const Answer attribute = MountRootAttribute(directory);
    if (attribute != Answer::UNKNOWN) {
        *mountRoot = attribute == Answer::YES;
        return OsCode::OK;
    }
    // ".." of a mount's root is the directory it is mounted on, in the
    // file system above.
    const int parent = openat(directory, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return posix::ResultOfError(errno);
    struct stat self;
    struct stat above;
    OsResult result = OsCode::OK;
    if (fstat(directory, &self) != 0 || fstat(parent, &above) != 0) {
        result = posix::ResultOfError(errno);
    } else if (self.st_dev == above.st_dev && self.st_ino == above.st_ino) {
        *mountRoot = true;  // the system's root is its own parent
    } else {
        uint64_t selfMount = 0;
        uint64_t aboveMount = 0;
        if (MountId(directory, &selfMount) && MountId(parent, &aboveMount)) {
            *mountRoot = selfMount != aboveMount;
        } else {
            *mountRoot = self.st_dev != above.st_dev;
        }
    }
    close(parent);
    return result;
}

}  // namespace quorva::platform::backend
