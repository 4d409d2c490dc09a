// POSIX backend: generic UNIX code only.
//
// The directory above an open directory, by its own "..": the kernel follows
// the directory's real place, not the text it was once opened by.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"

namespace quorva::platform::backend {

OsResult OpenDirectoryAbove(DirectoryHandle directory, DirectoryHandle* parent) {
    *parent = NO_DIRECTORY;
    const int descriptor = static_cast<int>(directory);
    const int above = openat(descriptor, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (above < 0) return posix::ResultOfError(errno);
    struct stat here;
    struct stat there;
    if (fstat(descriptor, &here) != 0 || fstat(above, &there) != 0) {
        const int error = errno;
        close(above);
        return posix::ResultOfError(error);
    }
    // The root is its own parent.
    if (here.st_dev == there.st_dev && here.st_ino == there.st_ino) {
        close(above);
        return OsCode::GONE;
    }
    *parent = static_cast<DirectoryHandle>(above);
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
