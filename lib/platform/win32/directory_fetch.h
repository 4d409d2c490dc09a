// Win32 backend: fetches of a directory's entries, many at once, in the
// richest form the file system offers. Not every file system knows every
// form: network redirectors, pipe and third-party file systems refuse some,
// and a volume that refused one is not asked for it again. The forms, best
// first: 128-bit ids without short names (NTFS then looks up no 8.3 name per
// entry), 64-bit ids with short names, 64-bit ids through ntdll, and plain
// entries.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace quorva::platform::win32 {

enum class FetchForm : uint8_t {
    UNKNOWN,  // nothing fetched yet: chosen at the first fetch
    EXTENDED_ID,  // FileIdExtdDirectoryInfo
    BOTH_ID,  // FileIdBothDirectoryInfo
    FULL_ID,  // FileIdFullDirectoryInformation (NtQueryDirectoryFile)
    FULL,  // FileFullDirectoryInfo
};

// One entry of a fetch, whatever form gave it.
struct FetchedEntry {
    const wchar_t* name;  // not terminated
    size_t units;
    uint64_t size;
    DWORD attributes;
    DWORD tag;  // the reparse tag of a reparse point, else 0
    size_t next;  // bytes to the next entry; 0 for the last
};

// The next entries of the open directory into buffer (8-aligned), in the
// form *form names; at the first fetch (*form UNKNOWN) the best form the
// volume takes is chosen and kept in *form. ERROR_SUCCESS, or the error:
// ERROR_NO_MORE_FILES at the end, ERROR_FILE_NOT_FOUND when a first fetch
// finds nothing at all (a drive root has no "." and "..").
DWORD FetchEntries(HANDLE directory, FetchForm* form, void* buffer, size_t bytes);

// The entry at record, a record of a fetch in form.
FetchedEntry EntryAt(const unsigned char* record, FetchForm form);

// Whether an error says the file system lacks the form asked for, as opposed
// to a read that failed.
bool IsFormRefusal(DWORD error);

// Forgets which volumes refused which forms (for tests that stand in for
// the system's answers).
void ForgetFetchForms();

}  // namespace quorva::platform::win32
