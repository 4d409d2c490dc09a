// Names the caller's code page cannot carry, through the OS table: while it
// lives, every entry called by one of the given names comes from the
// directory searches, the batch reads and the find record marked as the
// Windows backend marks a name it could only render (ATTRIBUTE_NAME_UNCARRIED,
// LISTED_NAME_UNCARRIED), on every platform.
#pragma once

#include <set>
#include <string>

#include "support/scoped_system_calls.h"

namespace quorva::testing {

class UncarriedNames {
public:
    explicit UncarriedNames(std::set<std::string> names);
    ~UncarriedNames();
    UncarriedNames(const UncarriedNames&) = delete;
    UncarriedNames& operator=(const UncarriedNames&) = delete;

private:
    static platform::SearchHandle FindFirst(const char* pattern, platform::DirectoryEntry* entry);
    static int FindNext(platform::SearchHandle handle, platform::DirectoryEntry* entry);
    static bool FindFile(const char* path, platform::FindRecord* record);
    static platform::OsResult ReadBatch(platform::DirectoryHandle directory, platform::DirectoryBatch* batch);
    static void Mark(platform::DirectoryEntry* entry);

    ScopedSystemCalls scope_;
    platform::SystemCalls real_;
    std::set<std::string> names_;
    static UncarriedNames* active_;
};

}  // namespace quorva::testing
