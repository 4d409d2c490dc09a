// POSIX backend: generic UNIX code, and the Linux copy_file_range with a way
// back to read and write wherever the kernel refuses it.
//
// Open files of the handle operations. A file is opened only when it is
// still the regular file the caller examined, without following a link and
// without waiting for the writer of a pipe.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/posix/owned_link.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"
#include "quorva/platform/posix/stat_entry.h"
#include "quorva/platform/posix/read_only_mode.h"
#include "quorva/platform/posix/file_time_conversion.h"

namespace quorva::platform::backend {

namespace {

using posix::ResultOfError;
using posix::TokenName;

int Descriptor(FileHandle file) { return static_cast<int>(file); }

bool SameObject(const struct stat& info, const EntryStatus& expected) {
    return static_cast<uint64_t>(info.st_dev) == expected.device &&
           static_cast<uint64_t>(info.st_ino) == expected.identity;
}

// What a caller's status says of an entry to open as a regular file: OsCode::OK,
// or why it is not opened at all (a link, a pipe, socket, device or
// directory).
OsResult OpenableAsFile(const EntryStatus* expected) {
    if (expected == nullptr) return OsCode::FAILED;
    if ((expected->flags & LISTED_LINK) != 0) return OsCode::IS_LINK;
    if (expected->kind != LISTED_FILE || (expected->flags & LISTED_SPECIAL) != 0) return OsCode::WRONG_KIND;
    return OsCode::OK;
}

// Keeps an opened descriptor only when it is a regular file and the very
// object expected describes (OsCode::WRONG_KIND, closed, otherwise).
OsResult KeptWhenExpected(int file, const EntryStatus& expected, FileHandle* opened) {
    struct stat after;
    if (fstat(file, &after) != 0 || !S_ISREG(after.st_mode) || !SameObject(after, expected)) {
        close(file);
        return OsCode::WRONG_KIND;
    }
    *opened = static_cast<FileHandle>(file);
    return OsCode::OK;
}

// The source was opened with O_NONBLOCK as a guard against a pipe swapped
// in; a read that would wait (a mandatory lock) is given the wait back.
bool WaitOnReads(int file) {
    const int flags = fcntl(file, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0 && fcntl(file, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The rest of a copy through the caller's block: for file systems and
// descriptors (pipes, appending files) that copy_file_range does not serve.
OsResult CopyThroughBlock(int from, int to, uint64_t left, void* block, size_t blockBytes) {
    if (block == nullptr || blockBytes == 0) return OsCode::FAILED;
    char* buffer = static_cast<char*>(block);
    while (left > 0) {
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(left, blockBytes));
        const ssize_t got = read(from, buffer, wanted);
        if (got < 0) {
            if (errno == EINTR || (errno == EAGAIN && WaitOnReads(from))) continue;
            return ResultOfError(errno);
        }
        if (got == 0) return OsCode::GONE;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = write(to, buffer + written, static_cast<size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR) continue;
                return ResultOfError(errno);
            }
            if (put == 0) return OsCode::FAILED;
            written += put;
        }
        left -= static_cast<uint64_t>(got);
    }
    return OsCode::OK;
}

bool KernelCopyUnavailable(int error) {
    // EBADF: a destination opened for appending, which the read and write
    // way serves.
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP || error == EPERM ||
           error == EBADF;
}

}  // namespace

OsResult OpenFileAt(DirectoryHandle parent, NameToken token, const EntryStatus* expected, FileHandle* opened) {
    *opened = NO_FILE;
    // The caller's status call just before is the look that keeps pipes,
    // sockets and devices from being opened at all.
    const OsResult openable = OpenableAsFile(expected);
    if (openable != OsCode::OK) return openable;
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    // Without O_NONBLOCK a pipe swapped in after that look would wait for a
    // writer; the status of what was opened decides.
    const int file = openat(static_cast<int>(parent), name.CStr(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        const int error = errno;
        if (error == ELOOP) return OsCode::IS_LINK;
        if (error == ENAMETOOLONG) return OsCode::GONE;
        return error == ENXIO ? OsCode::WRONG_KIND : ResultOfError(error);
    }
    // O_NONBLOCK stays: a regular file's reads ignore it, except where a
    // mandatory lock would make them wait (CopyFileData clears it then).
    return KeptWhenExpected(file, *expected, opened);
}

OsResult OpenFileForWritingAt(DirectoryHandle parent, NameToken token, const EntryStatus* expected,
                              FileHandle* opened) {
    *opened = NO_FILE;
    const OsResult openable = OpenableAsFile(expected);
    if (openable != OsCode::OK) return openable;
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    // No O_TRUNC: what was opened is looked at before a byte of it changes.
    const int file =
        openat(static_cast<int>(parent), name.CStr(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        const int error = errno;
        if (error == ELOOP) return OsCode::IS_LINK;
        return error == ENXIO ? OsCode::WRONG_KIND : ResultOfError(error);
    }
    return KeptWhenExpected(file, *expected, opened);
}

OsResult StatusOfPath(const char* path, EntryStatus* status) {
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    struct stat info;
    if (stat(native.c_str(), &info) != 0)
        return errno == ENOTDIR || errno == ELOOP ? OsCode::GONE : ResultOfError(errno);
    posix::DescribeStatus(AT_FDCWD, "", info, status);
    return OsCode::OK;
}

OsResult OpenAppendAt(DirectoryHandle parent, NameToken token, std::FILE** stream) {
    *stream = nullptr;
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    const int directory = static_cast<int>(parent);
    // What stands there is looked at before any open: a pipe or a device
    // is never opened, since an open could wait or wake it.
    struct stat entry;
    struct stat link;
    int follow = O_NOFOLLOW;
    bool viaLink = false;
    if (fstatat(directory, name.CStr(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(entry.st_mode)) {
            bool isLink = false;
            if (!posix::MayFollowLink(directory, name.CStr(), &link, &isLink)) {
                if (!isLink) return ResultOfError(errno);
                return posix::FailureOfError(OsCode::IS_LINK, ELOOP);
            }
            follow = 0;
            viaLink = true;
        } else if (!S_ISREG(entry.st_mode)) {
            return posix::FailureOfError(OsCode::WRONG_KIND, S_ISDIR(entry.st_mode) ? EISDIR : ENODEV);
        }
    } else if (errno != ENOENT) {
        return ResultOfError(errno);
    }
    const int file = openat(directory, name.CStr(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow, 0666);
    if (file < 0) {
        const int error = errno;
        if (error == ELOOP || error == ENXIO || error == EISDIR) {
            return posix::FailureOfError(error == ELOOP ? OsCode::IS_LINK : OsCode::WRONG_KIND, error);
        }
        return ResultOfError(error);
    }
    // Decided on what was opened: a regular file, reached through the very
    // link that was looked at.
    struct stat opened;
    const int flags = fcntl(file, F_GETFL);
    bool regular = fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && flags >= 0 &&
                   fcntl(file, F_SETFL, flags & ~O_NONBLOCK) == 0;
    if (regular && viaLink && !posix::IsStillTheLink(directory, name.CStr(), link)) regular = false;
    if (!regular) {
        close(file);
        return posix::FailureOfError(viaLink ? OsCode::IS_LINK : OsCode::WRONG_KIND, ENODEV);
    }
    *stream = fdopen(file, "a");
    if (*stream != nullptr) return OsCode::OK;
    const int error = errno;
    close(file);
    return ResultOfError(error);
}

OsResult OpenFileOfPath(const char* path, const EntryStatus* expected, FileHandle* opened) {
    *opened = NO_FILE;
    // A link in the path is followed, as the caller named it: the status
    // (statusOfPath's) says what it led to.
    const OsResult openable = OpenableAsFile(expected);
    if (openable != OsCode::OK) return openable;
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    // O_NONBLOCK: a pipe swapped in since the look is not waited for; the
    // status of what was opened decides.
    const int file = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return errno == ENXIO ? OsCode::WRONG_KIND : ResultOfError(errno);
    return KeptWhenExpected(file, *expected, opened);
}

OsResult CreateFileAt(DirectoryHandle parent, NameToken token, FileHandle* created) {
    *created = NO_FILE;
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    // O_EXCL fails on any entry under the name, a dangling link included.
    const int file =
        openat(static_cast<int>(parent), name.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) return ResultOfError(errno);
    *created = static_cast<FileHandle>(file);
    return OsCode::OK;
}

namespace {

// How an unnamed file gets its name: by its descriptor where the kernel
// allows it to the caller, through its /proc link otherwise. Found out once
// per process, at the first unnamed file.
enum LinkWay : int { LINK_UNKNOWN, LINK_BY_DESCRIPTOR, LINK_BY_PROC, LINK_NONE };
std::atomic<int> linkWay{LINK_UNKNOWN};

int LinkBy(int way, int file, int directory, const char* name) {
    if (way == LINK_BY_DESCRIPTOR) return linkat(file, "", directory, name, AT_EMPTY_PATH);
    char path[48];
    (void)std::snprintf(path, sizeof path, "/proc/self/fd/%d", file);
    return linkat(AT_FDCWD, path, directory, name, AT_SYMLINK_FOLLOW);
}

// Asking for the name "." tells whether the file could be named without
// naming it: the kernel looks at the file before it refuses the name.
int FindLinkWay(int file, int directory) {
    for (const int way : {LINK_BY_DESCRIPTOR, LINK_BY_PROC}) {
        if (LinkBy(way, file, directory, ".") != 0 && errno == EEXIST) return way;
    }
    return LINK_NONE;
}

}  // namespace

OsResult CreateUnnamedFileAt(DirectoryHandle parent, uint32_t permissions, FileHandle* created) {
    *created = NO_FILE;
    int way = linkWay.load(std::memory_order_relaxed);
    if (way == LINK_NONE) return OsCode::UNSUPPORTED;
    const int directory = static_cast<int>(parent);
    // The mode binds later opens only: this descriptor writes all the same.
    // The kernel takes the umask off, as for any new file.
    const mode_t mode = static_cast<mode_t>(permissions & 0777);
    const int file = openat(directory, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, mode);
    if (file < 0) {
        // EISDIR: a kernel older than unnamed files; EOPNOTSUPP: a file
        // system without them.
        const int error = errno;
        return error == EOPNOTSUPP || error == EISDIR || error == EINVAL ? OsCode::UNSUPPORTED : ResultOfError(error);
    }
    if (way == LINK_UNKNOWN) {
        way = FindLinkWay(file, directory);
        linkWay.store(way, std::memory_order_relaxed);
        if (way == LINK_NONE) {
            close(file);
            return OsCode::UNSUPPORTED;
        }
    }
    *created = static_cast<FileHandle>(file);
    return OsCode::OK;
}

OsResult LinkFileAt(FileHandle file, DirectoryHandle parent, NameToken token) {
    const TokenName name(token);
    if (!name.Valid()) return OsCode::WRONG_KIND;
    const int way = linkWay.load(std::memory_order_relaxed);
    if (way != LINK_BY_DESCRIPTOR && way != LINK_BY_PROC) return OsCode::UNSUPPORTED;
    return LinkBy(way, Descriptor(file), static_cast<int>(parent), name.CStr()) == 0 ? OsCode::OK
                                                                                     : ResultOfError(errno);
}

OsResult CopyFileData(FileHandle from, FileHandle to, uint64_t bytes, void* block, size_t blockBytes) {
    uint64_t left = bytes;
    while (left > 0) {
        // The kernel moves at most about 2 GiB in one call anyway.
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(left, 1u << 30));
        const ssize_t moved = copy_file_range(Descriptor(from), nullptr, Descriptor(to), nullptr, wanted, 0);
        if (moved > 0) {
            left -= static_cast<uint64_t>(moved);
            continue;
        }
        // Some file systems report nothing copied where they merely do not
        // copy in the kernel: the read and write way tells a real end.
        if (moved == 0) return CopyThroughBlock(Descriptor(from), Descriptor(to), left, block, blockBytes);
        if (errno == EINTR || (errno == EAGAIN && WaitOnReads(Descriptor(from)))) continue;
        if (KernelCopyUnavailable(errno))
            return CopyThroughBlock(Descriptor(from), Descriptor(to), left, block, blockBytes);
        return ResultOfError(errno);
    }
    return OsCode::OK;
}

OsResult SetFileTimesAt(FileHandle file, const FileTime* /*creation: not kept on POSIX*/, const FileTime* access,
                        const FileTime* write) {
    const posix::PosixTime times[2] = {posix::PosixTimeFromFileTime(access), posix::PosixTimeFromFileTime(write)};
    return futimens(Descriptor(file), times) == 0 ? OsCode::OK : ResultOfError(errno);
}

OsResult SetFileAttributesAt(FileHandle file, uint32_t attributes) {
    struct stat info;
    if (fstat(Descriptor(file), &info) != 0) return ResultOfError(errno);
    const mode_t before = info.st_mode & 07777;
    const mode_t mode = posix::ModeWithReadOnly(before, (attributes & ATTRIBUTE_READONLY) != 0);
    if (mode == before) return OsCode::OK;
    return fchmod(Descriptor(file), mode) == 0 ? OsCode::OK : ResultOfError(errno);
}

OsResult CloseFile(FileHandle file) {
    if (file == NO_FILE) return OsCode::FAILED;
    // After EINTR the descriptor is gone all the same on Linux; a second
    // close could hit a descriptor another thread has opened meanwhile.
    if (close(Descriptor(file)) == 0 || errno == EINTR) return OsCode::OK;
    return ResultOfError(errno);
}

}  // namespace quorva::platform::backend
