// Win32 backend: only code for the Windows API and its C runtime.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

// The create of a "w" stream (CREATE_ALWAYS, as the C runtime does it) that
// hands Windows the hidden and system bits the existing file has.
std::FILE* CreateKeepingAttributes(const std::wstring& path, const char* mode, DWORD attributes) {
    const bool update = std::strchr(mode, '+') != nullptr;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE | (update ? GENERIC_READ : 0),
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const int flags = (update ? _O_RDWR : _O_WRONLY) | (std::strchr(mode, 'b') != nullptr ? _O_BINARY : _O_TEXT);
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _wfdopen(descriptor, win32::Widen(mode).c_str());
    if (stream == nullptr) _close(descriptor);
    return stream;
}

// The identity of the entry a path names (a link itself, not its target),
// read without asking for any access, whoever holds the file.
bool IdentityOf(const char* path, BY_HANDLE_FILE_INFORMATION* info) {
    const HANDLE named =
        CreateFileW(win32::WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const bool read = GetFileInformationByHandle(named, info) != 0;
    CloseHandle(named);
    return read;
}

}  // namespace

OsResult MakeDirectory(const char* path) {
    return CreateDirectoryW(win32::WidePath(path).c_str(), nullptr) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

OsResult DeleteDirectory(const char* path) {
    return RemoveDirectoryW(win32::WidePath(path).c_str()) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

OsResult RemoveFile(const char* path) {
    return DeleteFileW(win32::WidePath(path).c_str()) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

OsResult RenameFile(const char* from, const char* to) {
    // Never over an existing file.
    const std::wstring source = win32::WidePath(from);
    const std::wstring target = win32::WidePath(to);
    if (MoveFileExW(source.c_str(), target.c_str(), 0)) return OsCode::OK;
    const DWORD error = GetLastError();
    // Another volume: only a copy moves the file, which is the library's to
    // make (by handles, under a temporary name and renamed when whole).
    // Windows' own way (MOVEFILE_COPY_ALLOWED) writes the file under its
    // final name as it goes.
    if (error != ERROR_NOT_SAME_DEVICE) return win32::ResultOfError(error);
    return win32::FailureOfError(OsCode::CROSS_DEVICE, error);
}

std::FILE* OpenStream(const char* path, const char* mode) {
    const std::wstring wide = win32::WidePath(path);
    if (mode[0] == 'w') {
        // Windows refuses to create a file anew over a hidden or system one
        // unless the create asks for those attributes itself; the file keeps
        // them, as an existing file keeps its attributes otherwise.
        const DWORD existing = GetFileAttributesW(wide.c_str());
        const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            (existing & kept) != 0) {
            return CreateKeepingAttributes(wide, mode, existing & kept);
        }
    }
    return _wfopen(wide.c_str(), win32::Widen(mode).c_str());
}

OsResult OpenTextStream(const char* path, std::FILE** stream) {
    *stream = nullptr;
    const HANDLE file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A directory refuses the open itself, as access denied.
        const DWORD attributes = GetFileAttributesW(win32::WidePath(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return OsCode::WRONG_KIND;
        }
        return win32::ResultOfError(error);
    }
    // A device name (CON, NUL, COM1, \\.\...) opens as a character device,
    // whose content never ends or waits for a person; a pipe is a stream.
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        CloseHandle(file);
        return OsCode::WRONG_KIND;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_TEXT);
    if (descriptor < 0) {
        CloseHandle(file);
        return OsCode::FAILED;
    }
    *stream = _fdopen(descriptor, "r");
    if (*stream != nullptr) return OsCode::OK;
    _close(descriptor);
    return OsCode::FAILED;
}

bool NamesSameFile(const char* first, const char* second) {
    BY_HANDLE_FILE_INFORMATION firstInfo;
    BY_HANDLE_FILE_INFORMATION secondInfo;
    return IdentityOf(first, &firstInfo) && IdentityOf(second, &secondInfo) &&
           firstInfo.dwVolumeSerialNumber == secondInfo.dwVolumeSerialNumber &&
           firstInfo.nFileIndexHigh == secondInfo.nFileIndexHigh && firstInfo.nFileIndexLow == secondInfo.nFileIndexLow;
}

uint32_t TryExclusiveOpen(const char* path) {
    const HANDLE file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

void* AllocateZeroed(size_t bytes) { return LocalAlloc(LPTR, bytes); }

void FreeBlock(void* block) {
    if (block != nullptr) LocalFree(block);
}

}  // namespace quorva::platform::backend
