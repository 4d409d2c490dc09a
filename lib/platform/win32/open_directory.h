// Win32 backend: an open directory of the batch reads and the handle
// operations. It is the directory's own handle, so everything below it is
// opened relative to it, never by a path that is parsed again; the read
// state keeps a fetch of entries that did not all fit the caller's batch.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/win32/directory_fetch.h"

namespace quorva::platform::win32 {

// Fetches of entries: large ones locally; on network drives small ones, since
// some servers report a directory as empty when asked for more than 64 KiB
// at once.
constexpr size_t LOCAL_FETCH_BYTES = 64 * 1024;
constexpr size_t REMOTE_FETCH_BYTES = 4 * 1024;

// Access for a directory that is read and opened below.
constexpr ACCESS_MASK DIRECTORY_ACCESS = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

struct DirectoryState {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool remote = false;
    bool started = false;  // a fetch was made
    bool ended = false;
    FetchForm form = FetchForm::UNKNOWN;  // the form of the entries, once fetched
    // The last fetch while it holds entries not handed out (8-aligned, as
    // the entries must be), and where the next of them starts.
    std::unique_ptr<uint64_t[]> fetch;
    bool pending = false;
    size_t next = 0;
};

inline DirectoryState* DirectoryOf(DirectoryHandle directory) { return reinterpret_cast<DirectoryState*>(directory); }

inline HANDLE HandleOf(DirectoryHandle directory) { return DirectoryOf(directory)->handle; }

// Takes over an open directory handle.
inline DirectoryHandle Adopt(HANDLE handle, bool remote) {
    auto* directory = new DirectoryState;
    directory->handle = handle;
    directory->remote = remote;
    return reinterpret_cast<DirectoryHandle>(directory);
}

// The attributes and reparse tag of an open object; false when they cannot
// be read (GetLastError tells why).
bool AttributesAndTag(HANDLE handle, DWORD* attributes, DWORD* tag);

}  // namespace quorva::platform::win32
