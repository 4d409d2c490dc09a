// Win32 backend: only code for the Windows API and its C runtime.
//
// Searches ask for the basic find data (no short names, which the file
// system would otherwise have to look up per entry) and for large fetches,
// so a walk over many directories costs few round trips to the file system.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/calendar.h"
#include "platform/win32/native_path.h"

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
    win32::Narrow(found.cFileName, entry->name, sizeof(entry->name));
}

bool EndsInSeparator(const char* pattern) {
    const size_t length = std::strlen(pattern);
    return length == 0 || pattern[length - 1] == '\\' || pattern[length - 1] == '/';
}

}  // namespace

SearchHandle FindFirst(const char* pattern, DirectoryEntry* entry) {
    if (EndsInSeparator(pattern)) return NO_SEARCH;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(win32::WidePath(pattern).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return NO_SEARCH;
    FillEntry(found, entry);
    return reinterpret_cast<SearchHandle>(search);
}

int FindNext(SearchHandle handle, DirectoryEntry* entry) {
    if (handle == NO_SEARCH) return -1;
    WIN32_FIND_DATAW found;
    if (!FindNextFileW(reinterpret_cast<HANDLE>(handle), &found)) return -1;
    FillEntry(found, entry);
    return 0;
}

int FindClose(SearchHandle handle) {
    if (handle == NO_SEARCH) return -1;
    return ::FindClose(reinterpret_cast<HANDLE>(handle)) ? 0 : -1;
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
    win32::Narrow(found.cFileName, record->name, sizeof(record->name));
    win32::Narrow(found.cAlternateFileName, record->shortName, sizeof(record->shortName));
    return true;
}

}  // namespace quorva::platform::backend
