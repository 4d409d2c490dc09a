// POSIX backend: generic UNIX code only.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/posix/native_path.h"

namespace quorva::platform::backend {

int MakeDirectory(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return -1;
    return mkdir(native.c_str(), 0777) == 0 ? 0 : -1;
}

int DeleteDirectory(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return -1;
    return rmdir(native.c_str()) == 0 ? 0 : -1;
}

int RemoveFile(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return -1;
    struct stat info;
    if (lstat(native.c_str(), &info) != 0) return -1;
    // A read-only file is protected from deletion, as on the library's home
    // platform: callers lift the bit first when they mean it.
    if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return -1;
    }
    return unlink(native.c_str()) == 0 ? 0 : -1;
}

int RenameFile(const char* from, const char* to) {
    std::string nativeFrom;
    std::string nativeTo;
    if (!posix::NativePath(from, &nativeFrom) || !posix::NativePath(to, &nativeTo)) return -1;
    // Never replaces an existing target.
    return renameat2(AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), RENAME_NOREPLACE) == 0
               ? 0
               : -1;
}

std::FILE* OpenStream(const char* path, const char* mode) {
    std::string native;
    if (!posix::NativePath(path, &native)) return nullptr;
    return std::fopen(native.c_str(), mode);
}

size_t ReadStream(void* buffer, size_t size, size_t count, std::FILE* stream) {
    return std::fread(buffer, size, count, stream);
}

size_t WriteStream(const void* buffer, size_t size, size_t count, std::FILE* stream) {
    return std::fwrite(buffer, size, count, stream);
}

int CloseStream(std::FILE* stream) { return std::fclose(stream); }

bool TransferChunk(std::FILE* from, std::FILE* to, void* block, size_t bytes) {
    if (bytes == 0) return true;
    return std::fread(block, bytes, 1, from) == 1 && std::fwrite(block, bytes, 1, to) == 1;
}

uint32_t TryExclusiveOpen(const char* path) {
    std::string native;
    if (!posix::NativePath(path, &native)) return 2;
    struct stat target;
    if (stat(native.c_str(), &target) != 0) return 2;
    // POSIX has no share modes: a file is in use when any process holds a
    // descriptor on it, which the process table tells.
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return 0;
    uint32_t result = 0;
    while (const struct dirent* process = readdir(processes)) {
        if (process->d_name[0] < '0' || process->d_name[0] > '9') continue;
        const std::string fdDirectory = std::string("/proc/") + process->d_name + "/fd";
        DIR* descriptors = opendir(fdDirectory.c_str());
        if (descriptors == nullptr) continue;
        while (const struct dirent* descriptor = readdir(descriptors)) {
            if (descriptor->d_name[0] == '.') continue;
            struct stat held;
            if (fstatat(dirfd(descriptors), descriptor->d_name, &held, 0) == 0 &&
                held.st_dev == target.st_dev && held.st_ino == target.st_ino) {
                result = ERROR_CODE_SHARING_VIOLATION;
                break;
            }
        }
        closedir(descriptors);
        if (result != 0) break;
    }
    closedir(processes);
    return result;
}

void* AllocateZeroed(size_t bytes) { return std::calloc(1, bytes); }

void FreeBlock(void* block) { std::free(block); }

}  // namespace quorva::platform::backend
