// POSIX backend: generic UNIX code, and the Linux renameat2 with a way back
// to plain POSIX where the file system refuses it.
//
// Handle operations on directories and their entries. Every name is looked up
// in the directory descriptor it belongs to, and no call follows a link in
// its last element, so nothing a tree holds can lead an operation outside it.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/file_time_conversion.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/stat_entry.h"

namespace quorva::platform::backend {

namespace {

using posix::ResultOfError;
using posix::TokenName;

int Descriptor(DirectoryHandle handle) { return static_cast<int>(handle); }

// A name too long for the file system cannot be there.
OsResult LookupResult(int error) { return error == ENAMETOOLONG ? OsCode::GONE : ResultOfError(error); }

OsResult RemoveResult(int error) {
    switch (error) {
    case EISDIR:
    case ENOTDIR: return OsCode::WRONG_KIND;
    case EEXIST:
    case ENOTEMPTY: return OsCode::NOT_EMPTY;
    default: return LookupResult(error);
    }
}

// The forced remove of an entry whose directory we own but may not write:
// the owner's write permission of the directory is lifted through its own
// descriptor for the one call and put back whatever the call gave. Gives 0
// or the error number. Forced removes of this process wait for each other,
// so that none takes another's lifted mode for the one to put back.
int RemoveWithParentLifted(int parent, const char* name, int flags) {
    static std::mutex lifting;
    std::lock_guard<std::mutex> guard(lifting);
    struct stat info;
    if (fstat(parent, &info) != 0 || (info.st_mode & S_IWUSR) != 0) return EACCES;
    const mode_t original = info.st_mode & 07777;
    // Not ours (or a descriptor that cannot change modes): refused as it was.
    if (fchmod(parent, original | S_IWUSR) != 0) return EACCES;
    const int error = unlinkat(parent, name, flags) == 0 ? 0 : errno;
    // The same descriptor and the same owner that could lift the mode a
    // moment ago put it back.
    (void)fchmod(parent, original);
    return error;
}

// Whether name below parent is a directory itself (a link to one is not).
bool IsDirectoryAt(int parent, const char* name) {
    struct stat info;
    return fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

// A directory never takes the place of anything, and POSIX would let it
// replace an empty directory: it moves only to a free name.
OsResult RenameDirectory(int fromParent, const char* from, int toParent, const char* to) {
    if (renameat2(fromParent, from, toParent, to, RENAME_NOREPLACE) == 0) return OsCode::OK;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace flag: the name is looked at
        // first, which another process could beat, but no tree operation of
        // ours creates a directory under a name it is about to move to.
        struct stat taken;
        if (fstatat(toParent, to, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            error = EEXIST;
        } else if (renameat(fromParent, from, toParent, to) == 0) {
            return OsCode::OK;
        } else {
            error = errno;
        }
    }
    if (error == EEXIST || error == ENOTEMPTY) return IsDirectoryAt(toParent, to) ? OsCode::WRONG_KIND : OsCode::EXISTS;
    return LookupResult(error);
}

}  // namespace

OsResult OpenChildDirectory(DirectoryHandle parent, NameToken token, DirectoryHandle* opened) {
    *opened = NO_DIRECTORY;
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    const int directory = openat(Descriptor(parent), name.CStr(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory >= 0) {
        *opened = static_cast<DirectoryHandle>(directory);
        return OsCode::OK;
    }
    const int error = errno;
    if (error != ENOTDIR && error != ELOOP) return LookupResult(error);
    // Both a link and a file give ENOTDIR here: which one it is, the
    // entry's own status tells.
    struct stat info;
    if (fstatat(Descriptor(parent), name.CStr(), &info, AT_SYMLINK_NOFOLLOW) != 0) return LookupResult(errno);
    return S_ISLNK(info.st_mode) ? OsCode::IS_LINK : OsCode::WRONG_KIND;
}

OsResult StatusAt(DirectoryHandle parent, NameToken token, EntryStatus* status) {
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    struct stat info;
    if (fstatat(Descriptor(parent), name.CStr(), &info, AT_SYMLINK_NOFOLLOW) != 0) return LookupResult(errno);
    posix::DescribeStatus(Descriptor(parent), name.CStr(), info, status);
    return OsCode::OK;
}

OsResult DirectoryStatus(DirectoryHandle directory, EntryStatus* status) {
    struct stat info;
    if (fstat(Descriptor(directory), &info) != 0) return ResultOfError(errno);
    posix::DescribeStatus(Descriptor(directory), "", info, status);
    return OsCode::OK;
}

OsResult RemoveAt(DirectoryHandle parent, NameToken token, int how) {
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    // The kernel itself refuses a directory without AT_REMOVEDIR and
    // anything else with it, so the kind is never looked at apart from the
    // remove: nothing can be swapped in between.
    const int flags = (how & REMOVE_DIRECTORY) != 0 ? AT_REMOVEDIR : 0;
    if (unlinkat(Descriptor(parent), name.CStr(), flags) == 0) return OsCode::OK;
    int error = errno;
    if (error == EACCES && (how & REMOVE_FORCED) != 0) {
        error = RemoveWithParentLifted(Descriptor(parent), name.CStr(), flags);
        if (error == 0) return OsCode::OK;
    }
    return RemoveResult(error);
}

OsResult MakeDirectoryAt(DirectoryHandle parent, NameToken token) {
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    // Private until its maker has filled it and given it its mode.
    if (mkdirat(Descriptor(parent), name.CStr(), 0700) == 0) return OsCode::OK;
    return ResultOfError(errno);
}

OsResult RenameAt(DirectoryHandle fromParent, NameToken fromToken, DirectoryHandle toParent, NameToken toToken) {
    const TokenName from(fromToken);
    const TokenName to(toToken);
    if (!from.Valid() || !to.Valid()) return OsCode::WRONG_KIND;
    struct stat source;
    if (fstatat(Descriptor(fromParent), from.CStr(), &source, AT_SYMLINK_NOFOLLOW) != 0) return LookupResult(errno);
    if (S_ISDIR(source.st_mode)) {
        return RenameDirectory(Descriptor(fromParent), from.CStr(), Descriptor(toParent), to.CStr());
    }
    if (renameat(Descriptor(fromParent), from.CStr(), Descriptor(toParent), to.CStr()) == 0) return OsCode::OK;
    const int error = errno;
    return error == EISDIR ? OsCode::WRONG_KIND : LookupResult(error);
}

OsResult OpenParentDirectory(DirectoryHandle child, uint64_t, uint64_t, DirectoryHandle* opened) {
    // ".." of an open directory: the directory that holds it now, or across
    // a mount the one the mount point stands in. The caller checks which.
    const int directory = openat(Descriptor(child), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        *opened = NO_DIRECTORY;
        return ResultOfError(errno);
    }
    *opened = static_cast<DirectoryHandle>(directory);
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
