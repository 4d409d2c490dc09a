// Win32 backend: only code for the Windows API and its C runtime.
//
// Searches ask for the basic find data (no short names, which the file
// system would otherwise have to look up per entry) and, on local drives, for
// large fetches, so a walk over many directories costs few round trips to
// the file system. Network drives keep the default fetch: some servers
// report a directory as empty when asked for more than 64 KiB at once.
#include <windows.h>

#include <cstring>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/search_outcome.h"
#include "quorva/platform/calendar.h"
#include "quorva/platform/wildcard.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

int64_t Seconds(const FILETIME& time) {
    if (time.dwLowDateTime == 0 && time.dwHighDateTime == 0) return NO_TIME;
    return UnixSecondsFromFileTime(FileTime{time.dwLowDateTime, time.dwHighDateTime});
}

void FillEntry(const WIN32_FIND_DATAW& found, DirectoryEntry* entry) {
    std::memset(entry, 0, sizeof(*entry));
    entry->attributes = found.dwFileAttributes;
    entry->creationTime = Seconds(found.ftCreationTime);
    entry->accessTime = Seconds(found.ftLastAccessTime);
    entry->writeTime = Seconds(found.ftLastWriteTime);
    entry->fullSize = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entry->size = found.nFileSizeLow;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) entry->fullSize = entry->size = 0;
    if (!win32::Narrow(found.cFileName, entry->name, sizeof(entry->name))) {
        entry->attributes |= ATTRIBUTE_NAME_UNCARRIED;
    }
}

// The name part of a pattern: what follows its last separator.
const char* NamePattern(const char* pattern) {
    const char* name = pattern;
    for (const char* c = pattern; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') name = c + 1;
    }
    return name;
}

struct Search {
    HANDLE handle;
    std::string namePattern;
};

// The file system also matches 8.3 short names ("*.txt" finds "a.txtx" by
// its short name) and not every implementation reads "*." as "no
// extension"; every name is checked against the library's own rule, so both
// backends answer a pattern alike.
bool Matches(const Search& search, const DirectoryEntry& entry) {
    return WildcardMatch(search.namePattern.c_str(), entry.name);
}

bool EndsInSeparator(const char* pattern) {
    const size_t length = std::strlen(pattern);
    return length == 0 || pattern[length - 1] == '\\' || pattern[length - 1] == '/';
}

}  // namespace

SearchHandle FindFirst(const char* pattern, DirectoryEntry* entry) {
    NoteSearchStarted(pattern);
    if (EndsInSeparator(pattern)) return NO_SEARCH;
    WIN32_FIND_DATAW found;
    const std::wstring wide = win32::WidePath(pattern);
    const DWORD fetch = win32::IsRemotePath(wide) ? 0 : FIND_FIRST_EX_LARGE_FETCH;
    const HANDLE handle =
        FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, fetch);
    if (handle == INVALID_HANDLE_VALUE) {
        // The directory was read and holds no such name (a drive root has no
        // "." or ".." to find); a missing path or a refused read gives
        // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED and the like.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) NoteSearchMatchedNothing();
        return NO_SEARCH;
    }
    auto* search = new Search{handle, NamePattern(pattern)};
    FillEntry(found, entry);
    if (Matches(*search, *entry) || FindNext(reinterpret_cast<SearchHandle>(search), entry) == 0) {
        return reinterpret_cast<SearchHandle>(search);
    }
    // Nothing matched: the search ends here whatever its close says.
    (void)FindClose(reinterpret_cast<SearchHandle>(search));
    NoteSearchMatchedNothing();
    return NO_SEARCH;
}

bool SearchMatchedNothing(const char* pattern) { return LastSearchMatchedNothing(pattern); }

int FindNext(SearchHandle handle, DirectoryEntry* entry) {
    if (handle == NO_SEARCH) return -1;
    auto* search = reinterpret_cast<Search*>(handle);
    WIN32_FIND_DATAW found;
    while (FindNextFileW(search->handle, &found)) {
        FillEntry(found, entry);
        if (Matches(*search, *entry)) return 0;
    }
    return -1;
}

OsResult FindClose(SearchHandle handle) {
    if (handle == NO_SEARCH) return win32::ResultOfError(ERROR_INVALID_HANDLE);
    auto* search = reinterpret_cast<Search*>(handle);
    const DWORD error = ::FindClose(search->handle) ? ERROR_SUCCESS : GetLastError();
    delete search;
    return win32::ResultOfError(error);
}

bool ReadEntryTimes(const char* /*directory*/, DirectoryEntry* /*entry*/) {
    // The Windows search delivers every time with the entry.
    return true;
}

bool FindFile(const char* path, FindRecord* record) {
    std::memset(record, 0, sizeof(*record));
    if (EndsInSeparator(path)) return false;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(win32::WidePath(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    record->attributes = found.dwFileAttributes;
    record->creationTime = FileTime{found.ftCreationTime.dwLowDateTime, found.ftCreationTime.dwHighDateTime};
    record->accessTime = FileTime{found.ftLastAccessTime.dwLowDateTime, found.ftLastAccessTime.dwHighDateTime};
    record->writeTime = FileTime{found.ftLastWriteTime.dwLowDateTime, found.ftLastWriteTime.dwHighDateTime};
    record->sizeHigh = found.nFileSizeHigh;
    record->sizeLow = found.nFileSizeLow;
    if (!win32::Narrow(found.cFileName, record->name, sizeof(record->name))) {
        record->attributes |= ATTRIBUTE_NAME_UNCARRIED;
    }
    win32::Narrow(found.cAlternateFileName, record->shortName, sizeof(record->shortName));
    return true;
}

}  // namespace quorva::platform::backend
