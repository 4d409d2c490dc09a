#include "quorva/files/find_data.h"

#include <cstring>

#include "quorva/files/file_tests.h"
#include "quorva/files/reconnect_retry.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

int GetFindData(const char* path, platform::FindRecord* record) {
    std::memset(record, 0, sizeof(*record));
    // Needed here because FindRecordOf, which restarts them too, is skipped when FileExists is
    // false.
    RestartUnnameableEntries();
    // A name the caller's text cannot carry is left out (FindRecordOf).
    if (FileExists(path) && !FindRecordOf(path, record)) {
        std::memset(record, 0, sizeof(*record));
    }
    return 0;
}

int ApplyFileTimes(const char* path, const platform::FindRecord* record) {
    // Set on the file the path names, never on one a search would find.
    if (!NamesFile(path)) return 0;
    (void)platform::Os().setFileTimes(path, &record->creationTime, &record->accessTime, &record->writeTime);
    return 0;
}

}  // namespace quorva
