#include "quorva/files/file_info.h"

#include <cstring>

#include "quorva/files/file_tests.h"
#include "quorva/files/reconnect_retry.h"

namespace quorva {

bool GetFileInfo(const char* pattern, FileInfo* info) {
    std::memset(info, 0, sizeof(*info));
    platform::DirectoryEntry entry;
    if (!FindEntryReconnect(pattern, &entry)) return false;
    CompleteEntryTimes(pattern, &entry);
    info->size = entry.size;
    // Copies at most 299 characters, so the zero fill above still supplies the terminator.
    std::strncpy(info->name, entry.name, sizeof(info->name) - 1);
    TimeTToFileTime(&info->writeTime, entry.writeTime);
    info->writeTimeCopy = info->writeTime;
    return true;
}

int FileDateTime(const char* path, DateTime* dateTime) {
    DateTimeFromTimeT(dateTime, FileWriteTime(path));
    return 0;
}

}  // namespace quorva
