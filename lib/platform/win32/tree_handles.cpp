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

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/handle_status.h"
#include "quorva/platform/win32/mounted_folder.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/native_path.h"
#include "quorva/platform/win32/object_identity.h"
#include "quorva/platform/win32/open_directory.h"
#include "quorva/platform/win32/rename_into.h"
#include "quorva/platform/win32/volume_dispositions.h"

namespace quorva::platform::backend {

namespace {

using win32::FileOf;
using win32::HandleOf;
using win32::IsDotOrDotDot;
using win32::OpenBelow;
using win32::SetBasic;
using win32::StatusBelow;
using win32::StatusOf;
using win32::WrongKindOrLink;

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
OsResult DeleteByDisposition(DirectoryHandle parent, NameToken name, HANDLE handle, DWORD attributes, bool directory,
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
    if (error == ERROR_SUCCESS) return OsCode::OK;
    if (lifted) SetBasic(handle, nullptr, nullptr, nullptr, attributes);
    return win32::ResultOfError(error);
}

}  // namespace

OsResult OpenChildDirectory(DirectoryHandle parent, NameToken name, DirectoryHandle* opened) {
    *opened = NO_DIRECTORY;
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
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
        return OsCode::IS_LINK;
    }
    *opened = win32::Adopt(handle, win32::DirectoryOf(parent)->remote);
    return OsCode::OK;
}

OsResult StatusAt(DirectoryHandle parent, NameToken name, EntryStatus* status) {
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    return StatusBelow(parent, name, status);
}

OsResult DirectoryStatus(DirectoryHandle directory, EntryStatus* status) {
    return StatusOf(HandleOf(directory), status);
}

OsResult RemoveAt(DirectoryHandle parent, NameToken name, int how) {
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    const bool wantDirectory = (how & REMOVE_DIRECTORY) != 0;
    const bool forced = (how & REMOVE_FORCED) != 0;
    HANDLE handle;
    NTSTATUS status = OpenBelow(parent, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, &handle);
    if (!NT_SUCCESS(status) && win32::ResultOfStatus(status) == OsCode::REFUSED) {
        // Allowed to delete, not to change attributes: enough unless the
        // read-only attribute is in the way.
        status = OpenBelow(parent, name, DELETE | FILE_READ_ATTRIBUTES, 0, &handle);
    }
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);

    EntryStatus entry;
    OsResult result = StatusOf(handle, &entry);
    if (result == OsCode::OK && wantDirectory != (entry.kind == LISTED_DIRECTORY)) result = OsCode::WRONG_KIND;
    // A volume mounted in a folder is a border, not a link: it stays.
    if (result == OsCode::OK && entry.kind == LISTED_DIRECTORY_LINK && win32::IsMountedFolder(handle)) {
        result = OsCode::REFUSED;
    }
    if (result != OsCode::OK) {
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
            return OsCode::OK;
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

OsResult MakeDirectoryAt(DirectoryHandle parent, NameToken name) {
    if (!win32::IsEntryName(name.data, name.bytes)) return OsCode::GONE;
    HANDLE handle;
    const NTSTATUS status = win32::OpenRelative(HandleOf(parent), name.data, name.bytes, FILE_LIST_DIRECTORY,
                                                FILE_CREATE, FILE_DIRECTORY_FILE, FILE_ATTRIBUTE_NORMAL, &handle);
    if (!NT_SUCCESS(status)) return win32::ResultOfStatus(status);
    CloseHandle(handle);
    return OsCode::OK;
}

OsResult RenameAt(DirectoryHandle fromParent, NameToken from, DirectoryHandle toParent, NameToken to) {
    if (!win32::IsEntryName(from.data, from.bytes) || !win32::IsEntryName(to.data, to.bytes)) return OsCode::GONE;
    // A directory is never replaced, whatever the file system would allow.
    EntryStatus target;
    if (StatusBelow(toParent, to, &target) == OsCode::OK && target.kind != LISTED_FILE) return OsCode::WRONG_KIND;
    HANDLE handle;
    const NTSTATUS opened = OpenBelow(fromParent, from, DELETE | FILE_READ_ATTRIBUTES, 0, &handle);
    if (!NT_SUCCESS(opened)) return win32::ResultOfStatus(opened);
    const OsResult result = win32::RenameInto(handle, HandleOf(fromParent), from.data, from.bytes, HandleOf(toParent),
                                              win32::DirectoryOf(toParent)->remote, to.data, to.bytes);
    CloseHandle(handle);
    return result;
}

OsResult OpenParentDirectory(DirectoryHandle child, uint64_t device, uint64_t identity, DirectoryHandle* opened) {
    // A relative open takes no "..": the parent is opened by its recorded
    // identity, on the volume child lies on (the identity means nothing on
    // another one).
    *opened = NO_DIRECTORY;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(HandleOf(child), &info)) return win32::ResultOfError(GetLastError());
    if (info.dwVolumeSerialNumber != device) return OsCode::UNSUPPORTED;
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
        return unsupported ? OsCode::UNSUPPORTED : win32::ResultOfError(error);
    }
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!win32::AttributesAndTag(handle, &attributes, &tag) || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        win32::IsLink(attributes, tag)) {
        CloseHandle(handle);
        return OsCode::WRONG_KIND;
    }
    *opened = win32::Adopt(handle, win32::DirectoryOf(child)->remote);
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
