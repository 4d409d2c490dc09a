// POSIX backend: generic UNIX code only.
#include "quorva/platform/posix/stat_entry.h"

#include <fcntl.h>

#include <cstring>

#include "quorva/platform/posix/file_time_conversion.h"
#include "quorva/platform/posix/read_only_mode.h"

namespace quorva::platform::posix {

namespace {

const char* BaseName(const char* path) {
    // Callers may pass a whole path, and only its last element decides about hiding; a path ending
    // in '/' gives an empty name, which is not hidden.
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

}  // namespace

uint32_t AttributesOf(const struct stat& info, const char* name, bool isLink) {
    uint32_t attributes = 0;
    const char* base = BaseName(name);
    if (S_ISDIR(info.st_mode)) {
        attributes |= ATTRIBUTE_DIRECTORY;
        // A link to a file gets no reparse mark here; DescribeKind adds that for links it sees by
        // their own mode.
        if (isLink) attributes |= ATTRIBUTE_REPARSE_POINT;
    }
    if (IsReadOnlyMode(info.st_mode)) attributes |= ATTRIBUTE_READONLY;
    if (base[0] == '.' && std::strcmp(base, ".") != 0 && std::strcmp(base, "..") != 0) {
        attributes |= ATTRIBUTE_HIDDEN;
    }
    // ATTRIBUTE_NORMAL is given only when nothing else applies, so code that adds a bit later must
    // clear it.
    return attributes == 0 ? ATTRIBUTE_NORMAL : attributes;
}

bool StatEntry(int directoryFd, const char* name, DirectoryEntry* entry, LinkAs linkAs) {
    struct stat info;
    bool isLink = false;
    if (fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(info.st_mode)) {
        isLink = true;
        // A link to a directory is the directory it leads to. Listed, a link
        // to anything else is the link itself, its own size and times, as the
        // fit check and the tree listings count it and as Windows' search
        // reports a link; named by the caller, it is what it leads to.
        struct stat target;
        const bool leads = fstatat(directoryFd, name, &target, 0) == 0;
        if (leads && (S_ISDIR(target.st_mode) || linkAs == LinkAs::TARGET)) info = target;
        if (!leads && linkAs == LinkAs::TARGET) info.st_size = 0;
    }
    entry->attributes = AttributesOf(info, name, isLink);
    // POSIX keeps no creation time; the status change is the closest, but it
    // is no creation, so the entry says "not kept".
    entry->creationTime = NO_TIME;
    entry->accessTime = static_cast<int64_t>(info.st_atime);
    entry->writeTime = static_cast<int64_t>(info.st_mtime);
    if (S_ISDIR(info.st_mode)) {
        entry->size = 0;
        entry->fullSize = 0;
    } else {
        entry->fullSize = static_cast<uint64_t>(info.st_size);
        entry->size = static_cast<uint32_t>(entry->fullSize & 0xFFFFFFFFu);
    }
    return true;
}

void DescribeKind(int parent, const char* name, mode_t mode, uint64_t size, EntryStatus* status) {
    if (S_ISDIR(mode)) {
        status->kind = LISTED_DIRECTORY;
        // Size and flags are not touched for a directory, so the caller must have cleared them
        // beforehand.
        return;
    }
    status->kind = LISTED_FILE;
    status->size = size;
    if (S_ISLNK(mode)) {
        struct stat target;
        status->flags = LISTED_LINK;
        status->attributes = (status->attributes & ~ATTRIBUTE_NORMAL) | ATTRIBUTE_REPARSE_POINT;
        // The target decides only between file link and directory link; when it is missing, the
        // entry stays LISTED_FILE with the link's own size.
        if (fstatat(parent, name, &target, 0) == 0 && S_ISDIR(target.st_mode)) {
            status->kind = LISTED_DIRECTORY_LINK;
            status->size = 0;
            status->attributes |= ATTRIBUTE_DIRECTORY;
        }
        return;
    }
    if (!S_ISREG(mode)) status->flags = LISTED_SPECIAL;
}

void DescribeStatus(int parent, const char* name, const struct stat& info, EntryStatus* status) {
    std::memset(status, 0, sizeof(*status));
    status->device = static_cast<uint64_t>(info.st_dev);
    status->identity = static_cast<uint64_t>(info.st_ino);
    status->accessTime = FileTimeFromPosixTime(info.st_atim);
    status->writeTime = FileTimeFromPosixTime(info.st_mtim);
    status->attributes = AttributesOf(info, name, false);
    status->permissions = static_cast<uint16_t>(info.st_mode & 07777);
    DescribeKind(parent, name, info.st_mode, static_cast<uint64_t>(info.st_size), status);
    // Fewer 512-byte blocks than the size needs: there are holes to keep
    // (a file the file system compressed or keeps inline looks the same;
    // the copy then only asks where its data lies).
    if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_blocks) < (status->size + 511) / 512) {
        status->attributes = (status->attributes & ~ATTRIBUTE_NORMAL) | ATTRIBUTE_SPARSE;
    }
}

}  // namespace quorva::platform::posix
