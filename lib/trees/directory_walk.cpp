#include "quorva/trees/directory_walk.h"

#include "quorva/paths/network_drives.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

platform::SearchHandle FindFirstReconnecting(const std::string& pattern, platform::DirectoryEntry* entry) {
    auto& os = platform::Os();
    // The walk's own first search stands in for a separate probe: when it
    // finds something, a probe would have found the same and been closed.
    platform::SearchHandle search = os.findFirst(pattern.c_str(), entry);
    if (search != platform::NO_SEARCH) return search;
    ReconnectDriveOfPath(pattern.c_str());
    return os.findFirst(pattern.c_str(), entry);
}

bool WalkDirectory(const std::string& pattern, const std::function<bool(const platform::DirectoryEntry&)>& visit) {
    auto& os = platform::Os();
    platform::DirectoryEntry entry;
    const platform::SearchHandle search = FindFirstReconnecting(pattern, &entry);
    if (search == platform::NO_SEARCH) return false;
    do {
        if (!visit(entry)) break;
    } while (os.findNext(search, &entry) == 0);
    // What was visited stands: a failing close changes none of it.
    (void)os.findClose(search);
    return true;
}

}  // namespace quorva
