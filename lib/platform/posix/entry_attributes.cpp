// POSIX backend: generic UNIX code only (fchmodat with AT_SYMLINK_NOFOLLOW,
// which Linux serves through the C library).
//
// The attribute word on an entry itself. A change by name would follow a
// link swapped in for the entry and change its target for good; the change
// here never does.
#include "quorva/platform/posix/entry_attributes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/read_only_mode.h"

namespace quorva::platform::posix {

namespace {

OsResult Unsupported() { return FailureOfError(OsCode::UNSUPPORTED, EOPNOTSUPP); }

// Where the system cannot change a mode by name without following (no
// /proc for the C library's way), the entry is opened without following
// and changed through its descriptor, when it is still what was looked at.
OsResult ChangeThroughDescriptor(int directory, const char* name, const struct stat& looked, mode_t mode) {
    if (!S_ISREG(looked.st_mode) && !S_ISDIR(looked.st_mode)) return Unsupported();
    const int entry = openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (entry < 0) return errno == ELOOP ? Unsupported() : ResultOfError(errno);
    struct stat opened;
    OsResult result = OsCode::WRONG_KIND;
    if (fstat(entry, &opened) == 0 && opened.st_dev == looked.st_dev && opened.st_ino == looked.st_ino) {
        result = fchmod(entry, mode) == 0 ? OsCode::OK : ResultOfError(errno);
    }
    close(entry);
    return result;
}

}  // namespace

OsResult SetReadOnlyAt(int directory, const char* name, uint32_t attributes) {
    struct stat info;
    if (fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return ResultOfError(errno);
    if (S_ISLNK(info.st_mode)) return Unsupported();
    const mode_t before = info.st_mode & 07777;
    const mode_t mode = ModeWithReadOnly(before, (attributes & ATTRIBUTE_READONLY) != 0);
    if (mode == before) return OsCode::OK;
    if (fchmodat(directory, name, mode, AT_SYMLINK_NOFOLLOW) == 0) return OsCode::OK;
    // A link swapped in since the look answers EOPNOTSUPP too, and the
    // descriptor's way refuses it.
    if (errno == EOPNOTSUPP) return ChangeThroughDescriptor(directory, name, info, mode);
    return ResultOfError(errno);
}

}  // namespace quorva::platform::posix

namespace quorva::platform::backend {

OsResult SetAttributesAt(DirectoryHandle parent, NameToken token, uint32_t attributes) {
    const posix::TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    return posix::SetReadOnlyAt(static_cast<int>(parent), name.CStr(), attributes);
}

}  // namespace quorva::platform::backend
