// POSIX backend: generic UNIX code, and the Linux extended-attribute calls
// (flistxattr, fgetxattr, fsetxattr), which carry access control lists too.
//
// What a moved file keeps beside its bytes: owner, group and mode, and its
// extended attributes, as far as the caller's rights go. Set-user-ID and
// set-group-ID are given only together with the owner and group they
// belong to, so that no file ever runs with rights it did not have.
#include <errno.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"

namespace quorva::platform::backend {

namespace {

using posix::FailureOfError;
using posix::ResultOfError;

int Descriptor(FileHandle file) { return static_cast<int>(file); }

// The file capabilities, which must never outlive a change of owner.
constexpr char CAPABILITIES[] = "security.capability";

// Errors that mean "not this attribute here", not a failed copy.
bool NotTaken(int error) { return error == EOPNOTSUPP || error == EPERM || error == EACCES || error == ENODATA; }

// The value of one attribute, its size asked first; false with errno set.
bool ValueOf(int file, const char* name, std::vector<char>* value) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = fgetxattr(file, name, nullptr, 0);
        if (size < 0) return false;
        value->resize(static_cast<size_t>(size));
        const ssize_t got = fgetxattr(file, name, value->data(), value->size());
        if (got >= 0) {
            value->resize(static_cast<size_t>(got));
            return true;
        }
        // Grown between the two calls: asked again.
        if (errno != ERANGE) return false;
    }
    return false;
}

bool NamesOf(int file, std::vector<char>* names) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = flistxattr(file, nullptr, 0);
        if (size < 0) return false;
        names->resize(static_cast<size_t>(size));
        const ssize_t got = flistxattr(file, names->data(), names->size());
        if (got >= 0) {
            names->resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

}  // namespace

OsResult OwnerOfFile(FileHandle file, FileOwner* owner) {
    struct stat info;
    if (fstat(Descriptor(file), &info) != 0) return ResultOfError(errno);
    owner->user = static_cast<uint32_t>(info.st_uid);
    owner->group = static_cast<uint32_t>(info.st_gid);
    owner->mode = static_cast<uint32_t>(info.st_mode & 07777);
    return OsCode::OK;
}

OsResult SetFileOwner(FileHandle file, const FileOwner* owner) {
    const int descriptor = Descriptor(file);
    mode_t mode = static_cast<mode_t>(owner->mode & 07777);
    bool kept = true;
    // A change of owner takes set-user-ID and set-group-ID away by itself:
    // the mode comes after it.
    if (fchown(descriptor, static_cast<uid_t>(owner->user), static_cast<gid_t>(owner->group)) != 0) {
        kept = false;
        // The group alone may still be the caller's to give.
        const bool groupKept = fchown(descriptor, static_cast<uid_t>(-1), static_cast<gid_t>(owner->group)) == 0;
        mode &= static_cast<mode_t>(groupKept ? ~S_ISUID : ~(S_ISUID | S_ISGID));
    }
    if (fchmod(descriptor, mode) != 0) return ResultOfError(errno);
    if (kept) return OsCode::OK;
    return FailureOfError(OsCode::REFUSED, EPERM);
}

OsResult CopyExtendedAttributes(FileHandle from, FileHandle to, bool capabilities) {
    std::vector<char> names;
    if (!NamesOf(Descriptor(from), &names)) return errno == EOPNOTSUPP ? OsCode::OK : ResultOfError(errno);
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        if (!capabilities && std::strcmp(name, CAPABILITIES) == 0) continue;
        if (!ValueOf(Descriptor(from), name, &value)) {
            if (errno == ENODATA) continue;  // gone since the list
            return ResultOfError(errno);
        }
        if (fsetxattr(Descriptor(to), name, value.data(), value.size(), 0) != 0 && !NotTaken(errno)) {
            return ResultOfError(errno);
        }
    }
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
