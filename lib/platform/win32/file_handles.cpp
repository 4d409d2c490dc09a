// Win32 backend: only code for the Windows API and its C runtime.
//
// Open files of the handle operations. A file is opened below its
// directory's handle only when it is still the regular file the caller
// examined, never through a link; a copy is written under a temporary name
// (Windows files have a name from their creation on) and renamed when whole.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/handle_status.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/native_path.h"
#include "quorva/platform/win32/object_identity.h"
#include "quorva/platform/win32/open_directory.h"

namespace quorva::platform::backend {

using win32::FileOf;
using win32::HandleOf;
using win32::OpenBelow;
using win32::SetBasic;
using win32::StatusOf;
using win32::WrongKindOrLink;

OsResult OpenFileAt(DirectoryHandle parent, NameToken name, const EntryStatus* expected, FileHandle* opened) {
    *opened = NO_FILE;
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    HANDLE handle;
    const ULONG options = FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY;
    NTSTATUS status = OpenBelow(parent, name, FILE_GENERIC_READ, options, &handle);
    if (status == win32::STATUS_FILE_IS_A_DIRECTORY) return WrongKindOrLink(parent, name);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    EntryStatus found;
    OsResult result = StatusOf(handle, &found);
    if (result == OsCode::OK && (found.flags & LISTED_LINK) != 0) result = OsCode::IS_LINK;
    if (result == OsCode::OK && (found.flags & LISTED_SPECIAL) != 0) result = OsCode::WRONG_KIND;
    if (result == OsCode::OK && (found.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A placeholder or deduplicated file: its data is reached only
        // through its filter, by an open that does not stop at the reparse
        // point. Not a link, so the name still leads to this entry.
        CloseHandle(handle);
        status = win32::OpenRelativeThroughReparsePoint(HandleOf(parent), name.data, name.bytes, FILE_GENERIC_READ,
                                                        options, &handle);
        if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
        result = StatusOf(handle, &found);
    }
    if (result == OsCode::OK && expected != nullptr && !SameObject(found, *expected)) {
        result = OsCode::WRONG_KIND;
    }
    if (result != OsCode::OK) {
        CloseHandle(handle);
        return result;
    }
    *opened = reinterpret_cast<FileHandle>(handle);
    return OsCode::OK;
}

// Windows files always have a name from their creation on: a copy is made
// under a temporary name and renamed when whole.
OsResult CreateUnnamedFileAt(DirectoryHandle /*parent*/, uint32_t /*permissions*/, FileHandle* created) {
    *created = NO_FILE;
    return OsCode::UNSUPPORTED;
}

OsResult LinkFileAt(FileHandle /*file*/, DirectoryHandle /*parent*/, NameToken /*name*/) { return OsCode::UNSUPPORTED; }

OsResult CreateFileAt(DirectoryHandle parent, NameToken name, FileHandle* created) {
    *created = NO_FILE;
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    HANDLE handle;
    const NTSTATUS status = win32::OpenRelative(
        HandleOf(parent), name.data, name.bytes, FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_CREATE,
        FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY, FILE_ATTRIBUTE_NORMAL, &handle);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    *created = reinterpret_cast<FileHandle>(handle);
    return OsCode::OK;
}

OsResult OpenAppendAt(DirectoryHandle parent, NameToken name, std::FILE** stream) {
    *stream = nullptr;
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    // Opened below the parent's handle by its name: no device name is ever
    // read into it, and a link is the link itself, which is refused.
    HANDLE handle;
    const NTSTATUS status =
        win32::OpenRelative(HandleOf(parent), name.data, name.bytes, FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                            FILE_OPEN_IF, FILE_NON_DIRECTORY_FILE, FILE_ATTRIBUTE_NORMAL, &handle);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    BY_HANDLE_FILE_INFORMATION info;
    OsResult code = OsCode::OK;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        code = OsCode::WRONG_KIND;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        code = OsCode::IS_LINK;
    }
    const int descriptor =
        code == OsCode::OK ? _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_APPEND | _O_TEXT) : -1;
    if (descriptor < 0) {
        CloseHandle(handle);
        return code == OsCode::OK ? OsCode::FAILED : code;
    }
    *stream = _fdopen(descriptor, "a");
    if (*stream != nullptr) return OsCode::OK;
    _close(descriptor);
    return OsCode::FAILED;
}

OsResult CopyFileData(FileHandle from, FileHandle to, uint64_t bytes, void* block, size_t blockBytes) {
    constexpr size_t LARGEST_CALL = 1u << 30;
    const size_t step = blockBytes < LARGEST_CALL ? blockBytes : LARGEST_CALL;
    if (step == 0 && bytes > 0) return OsCode::FAILED;
    while (bytes > 0) {
        const DWORD wanted = static_cast<DWORD>(bytes < step ? bytes : step);
        DWORD read = 0;
        if (!ReadFile(FileOf(from), block, wanted, &read, nullptr)) return win32::ResultOfError(GetLastError());
        if (read == 0) return OsCode::GONE;
        for (DWORD done = 0; done < read;) {
            DWORD written = 0;
            if (!WriteFile(FileOf(to), static_cast<const char*>(block) + done, read - done, &written, nullptr)) {
                return win32::ResultOfError(GetLastError());
            }
            if (written == 0) return OsCode::IO_ERROR;
            done += written;
        }
        bytes -= read;
    }
    return OsCode::OK;
}

OsResult SetFileTimesAt(FileHandle file, const FileTime* creation, const FileTime* access, const FileTime* write) {
    return SetBasic(FileOf(file), creation, access, write, 0) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

OsResult SetFileAttributesAt(FileHandle file, uint32_t attributes) {
    // Only what a file may be given; the library's own bits (a name it
    // could not carry) and the system's (directory, reparse point) are no
    // part of the word set.
    constexpr DWORD SETTABLE = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD word = attributes & SETTABLE;
    if (word == 0) word = FILE_ATTRIBUTE_NORMAL;  // 0 would leave the word as it is
    return SetBasic(FileOf(file), nullptr, nullptr, nullptr, word) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

OsResult CloseFile(FileHandle file) {
    if (file == NO_FILE) return OsCode::OK;
    return CloseHandle(FileOf(file)) ? OsCode::OK : win32::ResultOfError(GetLastError());
}

}  // namespace quorva::platform::backend
