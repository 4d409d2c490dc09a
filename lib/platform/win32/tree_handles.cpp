// Win32 backend: only code for the Windows API and its C runtime.
//
// Handle operations for the tree engine. Every entry is opened relative to
// its parent's handle by its UTF-16 name as the read gave it (NtCreateFile
// with the parent as root: no Win32 path rules apply, so "foo.", "sp " and
// "aux.txt" name those very entries), and always as itself: a symbolic link
// or junction is opened, examined and removed, never followed.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/handle_results.h"
#include "platform/win32/mounted_folder.h"
#include "platform/win32/native_calls.h"
#include "platform/win32/native_path.h"
#include "platform/win32/object_identity.h"
#include "platform/win32/open_directory.h"
#include "platform/win32/rename_into.h"
#include "platform/win32/volume_dispositions.h"

namespace quorva::platform::backend {

namespace {

using win32::HandleOf;
using win32::IsDotOrDotDot;

HANDLE FileOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

FileTime TimeOf(const FILETIME& time) { return FileTime{time.dwLowDateTime, time.dwHighDateTime}; }

LARGE_INTEGER LargeOf(const FileTime* time) {
    LARGE_INTEGER value;
    value.QuadPart = time == nullptr ? 0
                                     : static_cast<LONGLONG>((static_cast<uint64_t>(time->highDateTime) << 32) |
                                                             time->lowDateTime);
    return value;
}

// Opens name below parent as itself, with access; kind options as given.
NTSTATUS OpenBelow(DirectoryHandle parent, NameToken name, ACCESS_MASK access, ULONG options, HANDLE* opened) {
    return win32::OpenRelative(HandleOf(parent), name.data, name.bytes, access, FILE_OPEN, options, 0, opened);
}

// The status of an open object.
int StatusOf(HANDLE handle, EntryStatus* status) {
    std::memset(status, 0, sizeof(*status));
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return win32::ResultOfError(GetLastError());
    DWORD tag = 0;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        DWORD attributes = 0;
        if (!win32::AttributesAndTag(handle, &attributes, &tag)) tag = 0;
    }
    // Whatever stands in a directory of a file system is a disk object; the
    // only special entries there, sockets, are known by their tag. (Asking
    // the handle's type instead costs a call and, under wine, touches the
    // file's access time.)
    win32::Classify(info.dwFileAttributes, tag, &status->kind, &status->flags);
    status->attributes = info.dwFileAttributes;
    if (status->kind == LISTED_FILE) {
        status->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    }
    status->creationTime = TimeOf(info.ftCreationTime);
    status->accessTime = TimeOf(info.ftLastAccessTime);
    status->writeTime = TimeOf(info.ftLastWriteTime);
    win32::ObjectIdentity identity;
    win32::IdentityOf(handle, &identity, &info);
    status->device = identity.volume;
    status->identity = identity.low;
    status->identityHigh = identity.high;
    return OS_OK;
}

int StatusBelow(DirectoryHandle parent, NameToken name, EntryStatus* status) {
    HANDLE handle;
    const NTSTATUS opened = OpenBelow(parent, name, FILE_READ_ATTRIBUTES, 0, &handle);
    if (!NT_SUCCESS(opened)) return win32::ResultOfStatus(opened);
    const int result = StatusOf(handle, status);
    CloseHandle(handle);
    return result;
}

// What an entry that refused the kind asked of it is: a link, or the wrong
// kind.
int WrongKindOrLink(DirectoryHandle parent, NameToken name) {
    EntryStatus status;
    if (StatusBelow(parent, name, &status) == OS_OK && (status.flags & LISTED_LINK) != 0) return OS_IS_LINK;
    return OS_WRONG_KIND;
}

bool SetBasic(HANDLE handle, const FileTime* creation, const FileTime* access, const FileTime* write,
              DWORD attributes) {
    FILE_BASIC_INFO basic;
    std::memset(&basic, 0, sizeof(basic));  // a zero time or attribute word stays as it is
    basic.CreationTime = LargeOf(creation);
    basic.LastAccessTime = LargeOf(access);
    basic.LastWriteTime = LargeOf(write);
    basic.FileAttributes = attributes;
    return win32::Native().setFileInformation(handle, FileBasicInfo, &basic, sizeof(basic)) != 0;
}

// What the system answers when it or the volume has no FileDispositionInfoEx
// (older systems, FAT, some servers), as opposed to a refused delete.
bool LacksDispositionEx(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
           error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_INVALID_LEVEL;
}

// True when every entry left in the directory is only waiting for its last
// handle to close (a delete without POSIX semantics leaves the name until
// then); false when one of them is really there or the directory cannot be
// read.
bool OnlyPendingDeletesIn(DirectoryHandle parent, NameToken name) {
    HANDLE directory;
    if (!NT_SUCCESS(OpenBelow(parent, name, win32::DIRECTORY_ACCESS, FILE_DIRECTORY_FILE, &directory))) return false;
    std::vector<uint64_t> fetch(win32::REMOTE_FETCH_BYTES / sizeof(uint64_t));
    win32::FetchForm form = win32::FetchForm::UNKNOWN;
    bool onlyPending = true;
    while (onlyPending &&
           win32::FetchEntries(directory, &form, fetch.data(), fetch.size() * sizeof(uint64_t)) == ERROR_SUCCESS) {
        const auto* base = reinterpret_cast<const unsigned char*>(fetch.data());
        for (size_t next = 0;;) {
            const win32::FetchedEntry found = win32::EntryAt(base + next, form);
            if (found.units > 0 && !IsDotOrDotDot(found.name, found.units)) {
                HANDLE child;
                const NTSTATUS status =
                    win32::OpenRelative(directory, found.name, static_cast<uint16_t>(found.units * sizeof(wchar_t)),
                                        FILE_READ_ATTRIBUTES, FILE_OPEN, 0, 0, &child);
                if (NT_SUCCESS(status)) CloseHandle(child);
                if (status != win32::STATUS_DELETE_PENDING) {
                    onlyPending = false;
                    break;
                }
            }
            if (found.next == 0) break;
            next += found.next;
        }
    }
    CloseHandle(directory);
    return onlyPending;
}

// The delete without FileDispositionInfoEx: the read-only attribute lifted
// through the handle where asked (and put back when the delete fails); a
// directory whose entries are still on their way out waited for, up to
// about a second.
int DeleteByDisposition(DirectoryHandle parent, NameToken name, HANDLE handle, DWORD attributes, bool directory,
                        bool forced) {
    const bool lifted = forced && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (lifted) {
        const DWORD without = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        if (!SetBasic(handle, nullptr, nullptr, nullptr, without == 0 ? FILE_ATTRIBUTE_NORMAL : without)) {
            return win32::ResultOfError(GetLastError());
        }
    }
    FILE_DISPOSITION_INFO disposition;
    disposition.DeleteFile = TRUE;
    uint32_t waited = 0;
    uint32_t pause = 5;
    DWORD error = ERROR_SUCCESS;
    while (!win32::Native().setFileInformation(handle, FileDispositionInfo, &disposition, sizeof(disposition))) {
        error = GetLastError();
        if (!directory || error != ERROR_DIR_NOT_EMPTY || waited >= 1000 || !OnlyPendingDeletesIn(parent, name)) {
            break;
        }
        Os().sleep(pause);
        waited += pause;
        pause = pause * 2 > 1000 - waited ? 1000 - waited : pause * 2;
        if (pause == 0) pause = 1;
        error = ERROR_SUCCESS;
    }
    if (error == ERROR_SUCCESS) return OS_OK;
    if (lifted) SetBasic(handle, nullptr, nullptr, nullptr, attributes);
    return win32::ResultOfError(error);
}

}  // namespace

int OpenChildDirectory(DirectoryHandle parent, NameToken name, DirectoryHandle* opened) {
    *opened = NO_DIRECTORY;
    if (!win32::IsEntryName(name.data, name.bytes)) return OS_GONE;
    HANDLE handle;
    const NTSTATUS status =
        OpenBelow(parent, name, win32::DIRECTORY_ACCESS, FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT, &handle);
    if (status == win32::STATUS_NOT_A_DIRECTORY) return WrongKindOrLink(parent, name);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!win32::AttributesAndTag(handle, &attributes, &tag)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return win32::ResultOfError(error);
    }
    if (win32::IsLink(attributes, tag)) {
        CloseHandle(handle);
        return OS_IS_LINK;
    }
    *opened = win32::Adopt(handle, win32::DirectoryOf(parent)->remote);
    return OS_OK;
}

int StatusAt(DirectoryHandle parent, NameToken name, EntryStatus* status) {
    if (!win32::IsEntryName(name.data, name.bytes)) return OS_GONE;
    return StatusBelow(parent, name, status);
}

int DirectoryStatus(DirectoryHandle directory, EntryStatus* status) { return StatusOf(HandleOf(directory), status); }

int RemoveAt(DirectoryHandle parent, NameToken name, int how) {
    if (!win32::IsEntryName(name.data, name.bytes)) return OS_GONE;
    const bool wantDirectory = (how & REMOVE_DIRECTORY) != 0;
    const bool forced = (how & REMOVE_FORCED) != 0;
    HANDLE handle;
    NTSTATUS status = OpenBelow(parent, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, &handle);
    if (!NT_SUCCESS(status) && win32::ResultOfStatus(status) == OS_REFUSED) {
        // Allowed to delete, not to change attributes: enough unless the
        // read-only attribute is in the way.
        status = OpenBelow(parent, name, DELETE | FILE_READ_ATTRIBUTES, 0, &handle);
    }
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);

    EntryStatus entry;
    int result = StatusOf(handle, &entry);
    if (result == OS_OK && wantDirectory != (entry.kind == LISTED_DIRECTORY)) result = OS_WRONG_KIND;
    // A volume mounted in a folder is a border, not a link: it stays.
    if (result == OS_OK && entry.kind == LISTED_DIRECTORY_LINK && win32::IsMountedFolder(handle)) {
        result = OS_REFUSED;
    }
    if (result != OS_OK) {
        CloseHandle(handle);
        return result;
    }
    const bool isDirectory = entry.kind != LISTED_FILE;
    const uint32_t volume = static_cast<uint32_t>(entry.device);
    if (win32::VolumeTakesDispositionEx(volume)) {
        DWORD flags = win32::DISPOSITION_DELETE | win32::DISPOSITION_POSIX_SEMANTICS;
        if (forced) flags |= win32::DISPOSITION_IGNORE_READ_ONLY;
        if (win32::Native().setFileInformation(handle, win32::DISPOSITION_INFO_EX_CLASS, &flags, sizeof(flags))) {
            CloseHandle(handle);
            return OS_OK;
        }
        const DWORD error = GetLastError();
        if (!LacksDispositionEx(error)) {
            CloseHandle(handle);
            return win32::ResultOfError(error);
        }
        win32::NoteVolumeLacksDispositionEx(volume);
    }
    result = DeleteByDisposition(parent, name, handle, entry.attributes, isDirectory, forced);
    CloseHandle(handle);
    return result;
}

int MakeDirectoryAt(DirectoryHandle parent, NameToken name) {
    if (!win32::IsEntryName(name.data, name.bytes)) return OS_GONE;
    HANDLE handle;
    const NTSTATUS status = win32::OpenRelative(HandleOf(parent), name.data, name.bytes, FILE_LIST_DIRECTORY,
                                                FILE_CREATE, FILE_DIRECTORY_FILE, FILE_ATTRIBUTE_NORMAL, &handle);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    CloseHandle(handle);
    return OS_OK;
}

int OpenFileAt(DirectoryHandle parent, NameToken name, const EntryStatus* expected, FileHandle* opened) {
    *opened = NO_FILE;
    if (!win32::IsEntryName(name.data, name.bytes)) return OS_GONE;
    HANDLE handle;
    const ULONG options = FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY;
    NTSTATUS status = OpenBelow(parent, name, FILE_GENERIC_READ, options, &handle);
    if (status == win32::STATUS_FILE_IS_A_DIRECTORY) return WrongKindOrLink(parent, name);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    EntryStatus found;
    int result = StatusOf(handle, &found);
    if (result == OS_OK && (found.flags & LISTED_LINK) != 0) result = OS_IS_LINK;
    if (result == OS_OK && (found.flags & LISTED_SPECIAL) != 0) result = OS_WRONG_KIND;
    if (result == OS_OK && (found.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A placeholder or deduplicated file: its data is reached only
        // through its filter, by an open that does not stop at the reparse
        // point. Not a link, so the name still leads to this entry.
        CloseHandle(handle);
        status = win32::OpenRelativeThroughReparsePoint(HandleOf(parent), name.data, name.bytes, FILE_GENERIC_READ,
                                                        options, &handle);
        if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
        result = StatusOf(handle, &found);
    }
    if (result == OS_OK && expected != nullptr &&
        !SameObject(found, *expected)) {
        result = OS_WRONG_KIND;
    }
    if (result != OS_OK) {
        CloseHandle(handle);
        return result;
    }
    *opened = reinterpret_cast<FileHandle>(handle);
    return OS_OK;
}

// Windows files always have a name from their creation on: a copy is made
// under a temporary name and renamed when whole.
int CreateUnnamedFileAt(DirectoryHandle /*parent*/, uint32_t /*permissions*/, FileHandle* created) {
    *created = NO_FILE;
    return OS_UNSUPPORTED;
}

int LinkFileAt(FileHandle /*file*/, DirectoryHandle /*parent*/, NameToken /*name*/) { return OS_UNSUPPORTED; }

int CreateFileAt(DirectoryHandle parent, NameToken name, FileHandle* created) {
    *created = NO_FILE;
    if (!win32::IsEntryName(name.data, name.bytes)) return OS_GONE;
    HANDLE handle;
    const NTSTATUS status =
        win32::OpenRelative(HandleOf(parent), name.data, name.bytes, FILE_GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                            FILE_CREATE, FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY, FILE_ATTRIBUTE_NORMAL,
                            &handle);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    *created = reinterpret_cast<FileHandle>(handle);
    return OS_OK;
}

int CopyFileData(FileHandle from, FileHandle to, uint64_t bytes, void* block, size_t blockBytes) {
    constexpr size_t LARGEST_CALL = 1u << 30;
    const size_t step = blockBytes < LARGEST_CALL ? blockBytes : LARGEST_CALL;
    if (step == 0 && bytes > 0) return OS_FAILED;
    while (bytes > 0) {
        const DWORD wanted = static_cast<DWORD>(bytes < step ? bytes : step);
        DWORD read = 0;
        if (!ReadFile(FileOf(from), block, wanted, &read, nullptr)) return win32::ResultOfError(GetLastError());
        if (read == 0) return OS_GONE;
        for (DWORD done = 0; done < read;) {
            DWORD written = 0;
            if (!WriteFile(FileOf(to), static_cast<const char*>(block) + done, read - done, &written, nullptr)) {
                return win32::ResultOfError(GetLastError());
            }
            if (written == 0) return OS_IO_ERROR;
            done += written;
        }
        bytes -= read;
    }
    return OS_OK;
}

int SetFileTimesAt(FileHandle file, const FileTime* creation, const FileTime* access, const FileTime* write) {
    return SetBasic(FileOf(file), creation, access, write, 0) ? OS_OK : win32::ResultOfError(GetLastError());
}

int SetFileAttributesAt(FileHandle file, uint32_t attributes) {
    // Only what a file may be given; the library's own bits (a name it
    // could not carry) and the system's (directory, reparse point) are no
    // part of the word set.
    constexpr DWORD SETTABLE = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD word = attributes & SETTABLE;
    if (word == 0) word = FILE_ATTRIBUTE_NORMAL;  // 0 would leave the word as it is
    return SetBasic(FileOf(file), nullptr, nullptr, nullptr, word) ? OS_OK : win32::ResultOfError(GetLastError());
}

int CloseFile(FileHandle file) {
    if (file == NO_FILE) return OS_OK;
    return CloseHandle(FileOf(file)) ? OS_OK : win32::ResultOfError(GetLastError());
}

int RenameAt(DirectoryHandle fromParent, NameToken from, DirectoryHandle toParent, NameToken to) {
    if (!win32::IsEntryName(from.data, from.bytes) || !win32::IsEntryName(to.data, to.bytes)) return OS_GONE;
    // A directory is never replaced, whatever the file system would allow.
    EntryStatus target;
    if (StatusBelow(toParent, to, &target) == OS_OK && target.kind != LISTED_FILE) return OS_WRONG_KIND;
    HANDLE handle;
    const NTSTATUS opened = OpenBelow(fromParent, from, DELETE | FILE_READ_ATTRIBUTES, 0, &handle);
    if (!NT_SUCCESS(opened)) return win32::ResultOfStatus(opened);
    const int result = win32::RenameInto(handle, HandleOf(fromParent), from.data, from.bytes, HandleOf(toParent),
                                         win32::DirectoryOf(toParent)->remote, to.data, to.bytes);
    CloseHandle(handle);
    return result;
}

int OpenParentOf(const char* path, DirectoryHandle* parent, NameTokenBuffer* last) {
    *parent = NO_DIRECTORY;
    last->bytes = 0;
    std::wstring wide;
    if (!win32::Widen(path, &wide)) return OS_GONE;
    std::wstring directory;
    std::wstring element;
    if (!win32::SplitLastElement(path, &directory, &element)) return OS_WRONG_KIND;
    if (element.size() * sizeof(wchar_t) > NAME_TOKEN_CAPACITY) return OS_GONE;
    const HANDLE handle = CreateFileW(directory.c_str(), win32::DIRECTORY_ACCESS,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return win32::ResultOfError(GetLastError());
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!win32::AttributesAndTag(handle, &attributes, &tag) || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        return OS_GONE;
    }
    *parent = win32::Adopt(handle, win32::IsRemotePath(directory));
    std::memcpy(last->data, element.data(), element.size() * sizeof(wchar_t));
    last->bytes = static_cast<uint16_t>(element.size() * sizeof(wchar_t));
    return OS_OK;
}

int OpenParentDirectory(DirectoryHandle child, uint64_t device, uint64_t identity, DirectoryHandle* opened) {
    // A relative open takes no "..": the parent is opened by its recorded
    // identity, on the volume child lies on (the identity means nothing on
    // another one).
    *opened = NO_DIRECTORY;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(HandleOf(child), &info)) return win32::ResultOfError(GetLastError());
    if (info.dwVolumeSerialNumber != device) return OS_UNSUPPORTED;
    FILE_ID_DESCRIPTOR id;
    std::memset(&id, 0, sizeof(id));
    id.dwSize = sizeof(id);
    id.Type = FileIdType;
    id.FileId.QuadPart = static_cast<LONGLONG>(identity);
    const HANDLE handle = OpenFileById(HandleOf(child), &id, win32::DIRECTORY_ACCESS,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Volumes that open nothing by identity (FAT, many servers).
        const bool unsupported = error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
                                 error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED;
        return unsupported ? OS_UNSUPPORTED : win32::ResultOfError(error);
    }
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!win32::AttributesAndTag(handle, &attributes, &tag) || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        win32::IsLink(attributes, tag)) {
        CloseHandle(handle);
        return OS_WRONG_KIND;
    }
    *opened = win32::Adopt(handle, win32::DirectoryOf(child)->remote);
    return OS_OK;
}

}  // namespace quorva::platform::backend
