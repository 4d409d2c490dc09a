// POSIX backend: generic UNIX code, and the Linux calls it is built for
// (renameat2, file leases), each with a way back to plain POSIX when the
// file system refuses it.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"
#include "quorva/platform/posix/read_only_mode.h"

namespace quorva::platform::backend {

namespace {

// The error code of the exclusive open for a file that is not there.
constexpr uint32_t ERROR_CODE_FILE_NOT_FOUND = 2;

// Whether any process holds a descriptor on the file, from /proc.
bool HeldInProcessTable(const struct stat& target) {
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return false;
    bool held = false;
    while (!held) {
        const struct dirent* process = readdir(processes);
        if (process == nullptr) break;
        if (process->d_name[0] < '0' || process->d_name[0] > '9') continue;
        const std::string fdDirectory = std::string("/proc/") + process->d_name + "/fd";
        DIR* descriptors = opendir(fdDirectory.c_str());
        if (descriptors == nullptr) continue;
        while (const struct dirent* descriptor = readdir(descriptors)) {
            if (descriptor->d_name[0] == '.') continue;
            struct stat opened;
            if (fstatat(dirfd(descriptors), descriptor->d_name, &opened, 0) == 0 && opened.st_dev == target.st_dev &&
                opened.st_ino == target.st_ino) {
                held = true;
                break;
            }
        }
        closedir(descriptors);
    }
    closedir(processes);
    return held;
}

}  // namespace

OsResult MakeDirectory(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    return mkdir(native.c_str(), 0777) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

OsResult DeleteDirectory(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    return rmdir(native.c_str()) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

OsResult RemoveFile(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    struct stat info;
    if (lstat(native.c_str(), &info) != 0) return posix::ResultOfError(errno);
    // A read-only file is protected from deletion, as on the library's home
    // platform: callers lift the bit first when they mean it.
    if (!S_ISLNK(info.st_mode) && posix::IsReadOnlyMode(info.st_mode)) {
        errno = EACCES;
        return OsCode::REFUSED;
    }
    return unlink(native.c_str()) == 0 ? OsCode::OK : posix::ResultOfError(errno);
}

OsResult RenameFile(const char* from, const char* to) {
    std::string nativeFrom;
    std::string nativeTo;
    if (!posix::NativePath(from, &nativeFrom) || !posix::NativePath(to, &nativeTo)) return OsCode::GONE;
    // Never replaces an existing target.
    if (renameat2(AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), RENAME_NOREPLACE) == 0) {
        return OsCode::OK;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace flag: a new link fails on an
        // existing name just the same.
        if (link(nativeFrom.c_str(), nativeTo.c_str()) == 0) {
            if (unlink(nativeFrom.c_str()) == 0) return OsCode::OK;
            const int saved = errno;
            unlink(nativeTo.c_str());
            errno = saved;
            return posix::ResultOfError(saved);
        }
    }
    // Another file system: only a copy moves the file, which is the
    // library's to make (by handles, named when whole).
    if (errno == EXDEV) {
        return posix::FailureOfError(OsCode::CROSS_DEVICE, EXDEV);
    }
    return posix::ResultOfError(errno);
}

std::FILE* OpenStream(const char* path, const char* mode) {
    std::string native;
    if (!posix::NativePath(path, &native)) return nullptr;
    std::FILE* stream = std::fopen(native.c_str(), mode);
    // The C library opens a directory for reading and fails only at the first
    // read, which a reader takes for an empty file; Windows refuses the open.
    struct stat info;
    if (stream != nullptr && fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
        (void)std::fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

OsResult OpenTextStream(const char* path, std::FILE** stream) {
    *stream = nullptr;
    std::string native;
    if (!posix::NativePath(path, &native)) return OsCode::GONE;
    // A device or socket is refused on its name's first look, before any
    // open could wake it: /dev/zero reads for ever, a terminal waits.
    struct stat named;
    if (stat(native.c_str(), &named) != 0) return posix::ResultOfError(errno);
    const bool pipe = S_ISFIFO(named.st_mode);
    if (!S_ISREG(named.st_mode) && !pipe) {
        return posix::FailureOfError(OsCode::WRONG_KIND, S_ISDIR(named.st_mode) ? EISDIR : ENODEV);
    }
    // Only a pipe may wait for its writer; whatever was swapped in for a
    // file meanwhile opens without waiting, and is refused below.
    const int file = open(native.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (pipe ? 0 : O_NONBLOCK));
    if (file < 0) return posix::ResultOfError(errno);
    struct stat opened;
    const int flags = fcntl(file, F_GETFL);
    if (fstat(file, &opened) != 0 || (!S_ISREG(opened.st_mode) && !S_ISFIFO(opened.st_mode)) || flags < 0 ||
        fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(file);
        return posix::FailureOfError(OsCode::WRONG_KIND, ENODEV);
    }
    *stream = fdopen(file, "r");
    if (*stream != nullptr) return OsCode::OK;
    const int error = errno;
    close(file);
    return posix::ResultOfError(error);
}

bool NamesSameFile(const char* first, const char* second) {
    std::string nativeFirst;
    std::string nativeSecond;
    if (!posix::NativePath(first, &nativeFirst) || !posix::NativePath(second, &nativeSecond)) return false;
    struct stat firstInfo;
    struct stat secondInfo;
    if (lstat(nativeFirst.c_str(), &firstInfo) != 0 || lstat(nativeSecond.c_str(), &secondInfo) != 0) {
        return false;
    }
    return firstInfo.st_dev == secondInfo.st_dev && firstInfo.st_ino == secondInfo.st_ino;
}

uint32_t TryExclusiveOpen(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return ERROR_CODE_FILE_NOT_FOUND;
    struct stat target;
    if (stat(native.c_str(), &target) != 0) return ERROR_CODE_FILE_NOT_FOUND;
    // POSIX has no share modes. A write lease is granted only while no other
    // descriptor of the file is open anywhere, which is the question; a lease
    // someone else holds answers it too. The process table is the way when
    // the file system or the caller's rights allow no lease.
    const int probe = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) {
        if (errno == EWOULDBLOCK) return ERROR_CODE_SHARING_VIOLATION;
        return HeldInProcessTable(target) ? ERROR_CODE_SHARING_VIOLATION : 0;
    }
    if (fcntl(probe, F_SETLEASE, F_WRLCK) == 0) {
        fcntl(probe, F_SETLEASE, F_UNLCK);
        close(probe);
        return 0;
    }
    const int leaseError = errno;
    close(probe);
    if (leaseError == EAGAIN || leaseError == EBUSY) return ERROR_CODE_SHARING_VIOLATION;
    return HeldInProcessTable(target) ? ERROR_CODE_SHARING_VIOLATION : 0;
}

void* AllocateZeroed(size_t bytes) { return std::calloc(1, bytes); }

void FreeBlock(void* block) { std::free(block); }

}  // namespace quorva::platform::backend
