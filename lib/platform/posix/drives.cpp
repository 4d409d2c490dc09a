// POSIX backend: generic UNIX code only.
//
// Drive letters are directories (native_path.h); there are no network drive
// connections, so every letter answers as no network connection.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/posix/drive_mount.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"

namespace quorva::platform::backend {

int DriveType(const char* root) {
    std::string directory;
    if (root[0] == '\0' || root[1] != ':' || !posix::DriveDirectory(root[0], &directory)) {
        return DRIVE_TYPE_NO_ROOT_DIR;
    }
    struct stat info;
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return DRIVE_TYPE_NO_ROOT_DIR;
    return DRIVE_TYPE_FIXED;
}

namespace {

bool IsDriveText(const char* text) {
    return text[0] != '\0' && text[1] == ':' &&
           (text[2] == '\0' || ((text[2] == '\\' || text[2] == '/') && text[3] == '\0'));
}

}  // namespace

OsResult DiskFreeBytes(const char* directory, uint64_t* availableToCaller) {
    std::string native;
    if (!posix::NativePath(directory, &native)) return OsCode::GONE;
    // A drive whose mount point has nothing mounted is not ready: measured,
    // it would be the file system below.
    DriveMount mount = DriveMount::ROOT;
    std::string root;
    if (IsDriveText(directory) && posix::MountOfDirectory(native, &mount, &root) && mount == DriveMount::NOT_MOUNTED) {
        return posix::FailureOfError(OsCode::GONE, ENOMEDIUM);
    }
    if (native.empty()) native = ".";
    struct statvfs info;
    if (statvfs(native.c_str(), &info) != 0) return posix::ResultOfError(errno);
    // Blocks available to an unprivileged caller: the analogue of a quota.
    *availableToCaller = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
    return OsCode::OK;
}

uint32_t GetConnection(const char* /*localName*/, char* /*remoteName*/, uint32_t* /*size*/) {
    return NET_NOT_CONNECTED;
}

uint32_t AddConnection(const char* /*localName*/, const char* /*remoteName*/) { return NET_NOT_CONNECTED; }

namespace {

bool SameDirectory(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool IsVolumeRoot(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return false;
    if (native.empty()) native = ".";
    struct stat info;
    if (stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // A mount point by its mount identity: a bind mount of the same device
    // shows nowhere else.
    const int directory = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        bool mountRoot = false;
        const bool told = MountBorder(static_cast<DirectoryHandle>(directory), &mountRoot) == OsCode::OK;
        close(directory);
        if (told && mountRoot) return true;
    }
    // A mount point lies on another device than its parent; "/" is its own
    // parent.
    struct stat parent;
    if (stat((native + "/..").c_str(), &parent) != 0) return false;
    if (info.st_dev != parent.st_dev || SameDirectory(info, parent)) return true;
    // A drive letter may map to a plain directory: that is a drive root too.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string directory;
        struct stat mapped;
        if (posix::DriveDirectory(letter, &directory) && stat(directory.c_str(), &mapped) == 0 &&
            SameDirectory(info, mapped)) {
            return true;
        }
    }
    return false;
}

}  // namespace quorva::platform::backend
