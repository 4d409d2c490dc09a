// Win32 backend: only code for the Windows API and its C runtime.
//
// Batch reads for tree walks. A directory is its own open handle; its
// entries come from the file system in fetches of many at once, with sizes,
// attributes and reparse tags, never from a call per file. Names stay UTF-16
// from the read to every later open (the record's token): a name is never
// narrowed to the code page and parsed back, which would open another file
// or none.
#include <windows.h>

#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/directory_fetch.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/listed_records.h"
#include "quorva/platform/win32/native_calls.h"
#include "quorva/platform/win32/native_path.h"
#include "quorva/platform/win32/open_directory.h"

namespace quorva::platform {

namespace win32 {

bool AttributesAndTag(HANDLE handle, DWORD* attributes, DWORD* tag) {
    FILE_ATTRIBUTE_TAG_INFO info;
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof(info))) return false;
    *attributes = info.FileAttributes;
    *tag = (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? info.ReparseTag : 0;
    return true;
}

}  // namespace win32

namespace backend {

namespace {

using win32::DirectoryOf;
using win32::DirectoryState;
using win32::IsDotOrDotDot;

OsResult OpenFailure(DWORD error) {
    const OsResult mapped = win32::ResultOfError(error);
    const bool gone = mapped.Is(OsCode::GONE) || error == ERROR_DIRECTORY;
    return OsResult(gone ? OsCode::GONE : OsCode::REFUSED, mapped.native);
}

}  // namespace

OsResult OpenDirectory(const char* path, DirectoryHandle* opened) {
    *opened = NO_DIRECTORY;
    const std::wstring wide = win32::WidePath(path[0] == '\0' ? "." : path);
    if (wide.empty()) return OsCode::GONE;
    // Links on the way and at the end are followed: the caller named them.
    const HANDLE handle =
        CreateFileW(wide.c_str(), win32::DIRECTORY_ACCESS, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return OpenFailure(GetLastError());
    DWORD attributes = 0;
    DWORD tag = 0;
    if (!win32::AttributesAndTag(handle, &attributes, &tag) || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        return OsCode::GONE;
    }
    *opened = win32::Adopt(handle, win32::IsRemotePath(wide));
    return OsCode::OK;
}

OsResult ReadDirectoryBatch(DirectoryHandle directory, DirectoryBatch* batch) {
    DirectoryState* state = DirectoryOf(directory);
    batch->used = 0;
    batch->count = 0;
    const size_t fetchBytes = state->remote ? win32::REMOTE_FETCH_BYTES : win32::LOCAL_FETCH_BYTES;
    for (;;) {
        if (!state->pending) {
            if (state->ended) break;
            if (!state->fetch) state->fetch.reset(new uint64_t[fetchBytes / sizeof(uint64_t)]);
            const DWORD error = win32::FetchEntries(state->handle, &state->form, state->fetch.get(), fetchBytes);
            if (error != ERROR_SUCCESS) {
                // The first fetch of a directory without entries (a drive
                // root has no "." and "..") finds no file.
                if (error == ERROR_NO_MORE_FILES || (error == ERROR_FILE_NOT_FOUND && !state->started)) {
                    state->ended = true;
                    state->fetch.reset();
                    break;
                }
                return win32::ResultOfError(error);
            }
            state->started = true;
            state->pending = true;
            state->next = 0;
        }
        const auto* base = reinterpret_cast<const unsigned char*>(state->fetch.get());
        for (;;) {
            const win32::FetchedEntry found = win32::EntryAt(base + state->next, state->form);
            if (found.units > 0 && !IsDotOrDotDot(found.name, found.units)) {
                if (!win32::AppendListed(found.name, found.units, found.size, found.attributes, found.tag, batch)) {
                    // Only a buffer below the minimum holds no record at all.
                    return batch->count > 0 ? OsResult(OsCode::OK) : OsResult(OsCode::FAILED);
                }
            }
            if (found.next == 0) {
                state->pending = false;
                break;
            }
            state->next += found.next;
        }
    }
    return OsCode::OK;
}

void CloseDirectory(DirectoryHandle directory) {
    if (directory == NO_DIRECTORY) return;
    DirectoryState* state = DirectoryOf(directory);
    CloseHandle(state->handle);
    delete state;
}

}  // namespace backend

}  // namespace quorva::platform
