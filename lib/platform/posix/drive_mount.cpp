// POSIX backend: generic UNIX code, and Linux's statx where it tells a
// mount's root without triggering an automount point.
//
// A drive letter maps to a directory; when nothing is mounted on it, its
// space is the space of whatever file system it lies in (the root file
// system for an unplugged stick), which is not the drive the user meant.
#include "quorva/platform/posix/drive_mount.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace quorva::platform::posix {

namespace {

enum class Root { YES, NO, UNKNOWN };

// Whether path is the root of a mount, by the kernel's mount-root
// attribute; AT_NO_AUTOMOUNT keeps an automount point as it stands.
Root MountRootAttribute(const std::string& path) {
#if defined(STATX_ATTR_MOUNT_ROOT)
    struct statx info;
    if (statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT, STATX_TYPE, &info) != 0) return Root::UNKNOWN;
    if ((info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0) return Root::UNKNOWN;
    return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0 ? Root::YES : Root::NO;
#else
    (void)path;
    return Root::UNKNOWN;
#endif
}

// The same where the kernel has no such attribute: a mount's root lies on
// another device than its parent, and "/" is its own parent. (A bind mount
// of the same device is missed there.)
bool IsMountRoot(const std::string& path) {
    const Root attribute = MountRootAttribute(path);
    if (attribute != Root::UNKNOWN) return attribute == Root::YES;
    struct stat self;
    struct stat parent;
    if (fstatat(AT_FDCWD, path.c_str(), &self, AT_NO_AUTOMOUNT) != 0) return false;
    const std::string above = path == "/" ? "/" : path + "/..";
    if (fstatat(AT_FDCWD, above.c_str(), &parent, AT_NO_AUTOMOUNT) != 0) return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

// fstab writes a blank in a field as \040 (and so on for tab, newline and
// the backslash itself).
std::string Unescaped(const char* field) {
    std::string text;
    for (const char* c = field; *c != '\0'; ++c) {
        if (c[0] == '\\' && c[1] >= '0' && c[1] <= '3' && c[2] >= '0' && c[2] <= '7' && c[3] >= '0' && c[3] <= '7') {
            text.push_back(static_cast<char>((c[1] - '0') * 64 + (c[2] - '0') * 8 + (c[3] - '0')));
            c += 3;
        } else {
            text.push_back(*c);
        }
    }
    return text;
}

std::string Canonical(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// Whether the mount table lists canonical (a resolved path) as the mount
// point of a file system (swap names none).
bool ListedAsMountPoint(const std::string& canonical) {
    std::FILE* table = std::fopen(MOUNT_TABLE, "re");
    if (table == nullptr) return false;
    bool listed = false;
    char line[4096];
    while (!listed && std::fgets(line, sizeof(line), table) != nullptr) {
        char source[4096];
        char target[4096];
        if (std::sscanf(line, " %4095s %4095s", source, target) != 2 || source[0] == '#') continue;
        const std::string point = Unescaped(target);
        if (point.empty() || point[0] != '/') continue;
        listed = point == canonical || Canonical(point) == canonical;
    }
    (void)std::fclose(table);
    return listed;
}

}  // namespace

bool MountOfDirectory(const std::string& directory, DriveMount* mount, std::string* measuredRoot) {
    measuredRoot->clear();
    struct stat info;
    if (fstatat(AT_FDCWD, directory.c_str(), &info, AT_NO_AUTOMOUNT) != 0 || !S_ISDIR(info.st_mode)) return false;
    std::string path = Canonical(directory);
    if (path.empty()) return false;
    if (IsMountRoot(path)) {
        *mount = DriveMount::ROOT;
        return true;
    }
    if (ListedAsMountPoint(path)) {
        *mount = DriveMount::NOT_MOUNTED;
        return true;
    }
    *mount = DriveMount::INSIDE;
    while (path != "/") {
        const size_t slash = path.rfind('/');
        path.erase(slash == 0 ? 1 : slash);
        if (IsMountRoot(path)) break;
    }
    *measuredRoot = path;
    return true;
}

}  // namespace quorva::platform::posix
