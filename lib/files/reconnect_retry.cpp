#include "quorva/files/reconnect_retry.h"

#include <cstring>

#include "quorva/paths/network_drives.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/path_style.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

bool FindEntry(const char* pattern, platform::DirectoryEntry* entry) {
    auto& os = platform::Os();
    const platform::SearchHandle search = os.findFirst(pattern, entry);
    if (search == platform::NO_SEARCH) return false;
    // The entry is read: a failing close takes nothing of it back.
    (void)os.findClose(search);
    return true;
}

bool FindEntryReconnect(const char* pattern, platform::DirectoryEntry* entry) {
    if (FindEntry(pattern, entry)) return true;
    ReconnectDriveOfPath(pattern);
    return FindEntry(pattern, entry);
}

bool FindRecordOf(const char* path, platform::FindRecord* record) {
    // Runs for each lookup, so a retry does not add to what the first attempt noted.
    RestartUnnameableEntries();
    if (!platform::Os().findFile(path, record)) return false;
    // A stand-in for a name the caller's text cannot carry names no file:
    // the record would describe an entry that path does not open.
    if ((record->attributes & platform::ATTRIBUTE_NAME_UNCARRIED) == 0) return true;
    NoteUnnameableEntry();
    std::memset(record, 0, sizeof(*record));
    return false;
}

bool FindRecordReconnect(const char* path, platform::FindRecord* record) {
    if (FindRecordOf(path, record)) return true;
    ReconnectDriveOfPath(path);
    return FindRecordOf(path, record);
}

void CompleteEntryTimes(const char* pattern, platform::DirectoryEntry* entry) {
    if (entry->writeTime != platform::TIME_NOT_READ) return;
    char directory[PATH_TEXT_SIZE];
    char base[PATH_TEXT_SIZE];
    char extension[PATH_TEXT_SIZE];
    SplitPath(pattern, directory, base, extension);
    // "\name" splits into an empty directory, which would mean the current one.
    if (directory[0] == '\0' && platform::IsSeparator(pattern[0])) {
        directory[0] = '\\';
        directory[1] = '\0';
    }
    if (!platform::Os().readEntryTimes(directory, entry)) {
        entry->creationTime = entry->accessTime = entry->writeTime = platform::NO_TIME;
    }
}

std::FILE* OpenFileReconnect(const char* path, const char* mode) {
    auto& os = platform::Os();
    std::FILE* stream = os.openStream(path, mode);
    if (stream != nullptr) return stream;
    ReconnectDriveOfPath(path);
    return os.openStream(path, mode);
}

}  // namespace quorva
