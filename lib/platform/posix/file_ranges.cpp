// POSIX backend: generic UNIX code, and the SEEK_DATA and SEEK_HOLE that
// Linux and most file systems of today offer.
//
// Where the data of a file with holes lies, and the position and size of an
// open file: what a copy needs to leave the holes unwritten.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "quorva/platform/backend.h"
#include "quorva/platform/posix/name_token.h"

namespace quorva::platform::backend {

namespace {

int Descriptor(FileHandle file) { return static_cast<int>(file); }

}  // namespace

OsResult FileDataRange(FileHandle file, uint64_t from, uint64_t* start, uint64_t* end) {
    *start = *end = from;
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
    const int descriptor = Descriptor(file);
    const off_t data = lseek(descriptor, static_cast<off_t>(from), SEEK_DATA);
    if (data < 0) {
        // ENXIO: no data after from; EINVAL and the like: a file system that
        // does not say where data lies.
        if (errno == ENXIO) return OsCode::GONE;
        return errno == EINVAL || errno == EOPNOTSUPP || errno == ENOTSUP ? OsCode::UNSUPPORTED
                                                                          : posix::ResultOfError(errno);
    }
    // The end of the file counts as a hole, so there always is one.
    const off_t hole = lseek(descriptor, data, SEEK_HOLE);
    if (hole < 0) return posix::ResultOfError(errno);
    if (lseek(descriptor, data, SEEK_SET) < 0) return posix::ResultOfError(errno);
    *start = static_cast<uint64_t>(data);
    *end = static_cast<uint64_t>(hole);
    return OsCode::OK;
#else
    (void)file;
    return OsCode::UNSUPPORTED;
#endif
}

OsResult SeekFile(FileHandle file, uint64_t offset) {
    return lseek(Descriptor(file), static_cast<off_t>(offset), SEEK_SET) < 0 ? posix::ResultOfError(errno) : OsCode::OK;
}

OsResult SetFileSize(FileHandle file, uint64_t size) {
    return ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

// Holes come by themselves where a file is written past a range it skipped.
OsResult MakeFileSparse(FileHandle /*file*/) { return OsCode::OK; }

}  // namespace quorva::platform::backend
