// Win32 backend: only code for the Windows API and its C runtime.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/win32/native_path.h"

namespace quorva::platform::backend {

int MakeDirectory(const char* path) {
    return CreateDirectoryW(win32::WidePath(path).c_str(), nullptr) ? 0 : -1;
}

int DeleteDirectory(const char* path) {
    return RemoveDirectoryW(win32::WidePath(path).c_str()) ? 0 : -1;
}

int RemoveFile(const char* path) { return DeleteFileW(win32::WidePath(path).c_str()) ? 0 : -1; }

int RenameFile(const char* from, const char* to) {
    // Also to another drive; never over an existing file.
    return MoveFileExW(win32::WidePath(from).c_str(), win32::WidePath(to).c_str(),
                       MOVEFILE_COPY_ALLOWED)
               ? 0
               : -1;
}

std::FILE* OpenStream(const char* path, const char* mode) {
    return _wfopen(win32::WidePath(path).c_str(), win32::Widen(mode).c_str());
}

bool TransferChunk(std::FILE* from, std::FILE* to, void* block, size_t bytes) {
    if (bytes == 0) return true;
    return std::fread(block, bytes, 1, from) == 1 && std::fwrite(block, bytes, 1, to) == 1;
}

bool IsSameFile(std::FILE* stream, const char* path) {
    const HANDLE open = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    BY_HANDLE_FILE_INFORMATION openInfo;
    if (open == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(open, &openInfo)) return false;
    // No access is asked for: only the identity is read, whoever holds the file.
    const HANDLE named = CreateFileW(win32::WidePath(path).c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION namedInfo;
    const bool read = GetFileInformationByHandle(named, &namedInfo) != 0;
    CloseHandle(named);
    return read && openInfo.dwVolumeSerialNumber == namedInfo.dwVolumeSerialNumber &&
           openInfo.nFileIndexHigh == namedInfo.nFileIndexHigh &&
           openInfo.nFileIndexLow == namedInfo.nFileIndexLow;
}

uint32_t TryExclusiveOpen(const char* path) {
    const HANDLE file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

void* AllocateZeroed(size_t bytes) { return LocalAlloc(LPTR, bytes); }

void FreeBlock(void* block) {
    if (block != nullptr) LocalFree(block);
}

}  // namespace quorva::platform::backend
