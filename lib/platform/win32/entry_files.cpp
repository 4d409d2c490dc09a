// Win32 backend: only code for the Windows API and its C runtime.
//
// The calls of a single-file copy and move beyond the tree engine's: a
// source opened by the caller's path (a link followed, as the caller named
// it) and checked on the handle, an older file written where it stands, the
// attribute word set on an entry itself (a reparse point is never followed),
// and the calls Windows has no counterpart for.
#include <windows.h>

#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/handle_status.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/native_path.h"
#include "quorva/platform/win32/open_directory.h"

namespace quorva::platform::backend {

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Only what a file may be given; the library's own bits (a name it could
// not carry) and the system's (directory, reparse point) are no part of a
// word that is set. 0 asks for no attributes, which Windows calls normal.
DWORD SettableWord(uint32_t attributes) {
    constexpr DWORD SETTABLE = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD word = attributes & SETTABLE;
    return word == 0 ? FILE_ATTRIBUTE_NORMAL : word;
}

OsResult SetWordOn(HANDLE entry, uint32_t attributes) {
    return win32::SetBasic(entry, nullptr, nullptr, nullptr, SettableWord(attributes))
               ? OsCode::OK
               : win32::ResultOfError(GetLastError());
}

// A regular file that is still the object expected, or why not; the handle
// is closed when it is not.
OsResult Checked(HANDLE handle, const EntryStatus& expected, FileHandle* opened) {
    EntryStatus found;
    OsResult result = win32::StatusOf(handle, &found);
    if (result == OsCode::OK && (found.flags & LISTED_LINK) != 0) result = OsCode::IS_LINK;
    if (result == OsCode::OK && (found.kind != LISTED_FILE || (found.flags & LISTED_SPECIAL) != 0)) {
        result = OsCode::WRONG_KIND;
    }
    if (result == OsCode::OK && !SameObject(found, expected)) result = OsCode::WRONG_KIND;
    if (result != OsCode::OK) {
        CloseHandle(handle);
        return result;
    }
    *opened = reinterpret_cast<FileHandle>(handle);
    return OsCode::OK;
}

}  // namespace

OsResult StatusOfPath(const char* path, EntryStatus* status) {
    const HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return win32::ResultOfError(GetLastError());
    const OsResult result = win32::StatusOf(handle, status);
    CloseHandle(handle);
    return result;
}

OsResult OpenFileOfPath(const char* path, const EntryStatus* expected, FileHandle* opened) {
    *opened = NO_FILE;
    if (expected == nullptr) return OsCode::FAILED;
    if (expected->kind != LISTED_FILE || (expected->flags & LISTED_SPECIAL) != 0) return OsCode::WRONG_KIND;
    const HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return win32::ResultOfError(GetLastError());
    return Checked(handle, *expected, opened);
}

OsResult OpenFileForWritingAt(DirectoryHandle parent, NameToken name, const EntryStatus* expected, FileHandle* opened) {
    *opened = NO_FILE;
    if (expected == nullptr) return OsCode::FAILED;
    if ((expected->flags & LISTED_LINK) != 0) return OsCode::IS_LINK;
    if (expected->kind != LISTED_FILE || (expected->flags & LISTED_SPECIAL) != 0) return OsCode::WRONG_KIND;
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    HANDLE handle;
    const NTSTATUS status = win32::OpenBelow(parent, name, FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                             FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY, &handle);
    if (status == win32::STATUS_FILE_IS_A_DIRECTORY) return win32::WrongKindOrLink(parent, name);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    return Checked(handle, *expected, opened);
}

OsResult SetAttributesAt(DirectoryHandle parent, NameToken name, uint32_t attributes) {
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    HANDLE handle;
    const NTSTATUS status = win32::OpenBelow(parent, name, FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES, 0, &handle);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    const OsResult result = SetWordOn(handle, attributes);
    CloseHandle(handle);
    return result;
}

OsResult SetAttributes(const char* path, uint32_t attributes) {
    // The entry itself: a symbolic link or junction gets the word, its
    // target never.
    const HANDLE handle =
        CreateFileW(win32::WidePath(path).c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return win32::ResultOfError(GetLastError());
    const OsResult result = SetWordOn(handle, attributes);
    CloseHandle(handle);
    return result;
}

// Windows files have no POSIX owner, group or mode; their attribute word
// and times go by the calls of their own.
OsResult OwnerOfFile(FileHandle /*file*/, FileOwner* owner) {
    *owner = FileOwner{0, 0, 0};
    return OsCode::UNSUPPORTED;
}

OsResult SetFileOwner(FileHandle /*file*/, const FileOwner* /*owner*/) { return OsCode::UNSUPPORTED; }

OsResult CopyExtendedAttributes(FileHandle /*from*/, FileHandle /*to*/, bool /*capabilities*/) { return OsCode::OK; }

// A reparse point moved to another volume would need its reparse data
// rewritten: the move of a link between volumes is refused.
OsResult ReadLinkAt(DirectoryHandle /*parent*/, NameToken /*name*/, std::string* target) {
    target->clear();
    return OsCode::UNSUPPORTED;
}

OsResult MakeLinkAt(DirectoryHandle /*parent*/, NameToken /*name*/, const std::string* /*target*/) {
    return OsCode::UNSUPPORTED;
}

}  // namespace quorva::platform::backend
