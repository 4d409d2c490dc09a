/*
 * Reads a directory's device and id from its status and compares them with a recorded identity, to
 * tell whether a reopened handle leads to the same directory.
 */
#include "quorva/engine/same_directory.h"

#include "quorva/platform/system_calls.h"

namespace quorva::engine {

platform::OsResult IdentityOf(platform::DirectoryHandle directory, DirectoryIdentity* identity) {
    platform::EntryStatus status{};
    const platform::OsResult code = platform::Os().directoryStatus(directory, &status);
    if (code != platform::OsCode::OK) return code;
    identity->device = status.device;
    identity->identity = status.identity;
    identity->identityHigh = status.identityHigh;
    return platform::OsCode::OK;
}

platform::OsResult CheckSameDirectory(platform::DirectoryHandle reopened, const DirectoryIdentity& recorded) {
    DirectoryIdentity now;
    const platform::OsResult code = IdentityOf(reopened, &now);
    if (code != platform::OsCode::OK) return code;
    // With device 5 and id 40 recorded, finding device 5 and id 41 gives GONE: the recorded
    // directory is no longer there.
    return now == recorded ? platform::OsCode::OK : platform::OsCode::GONE;
}

}  // namespace quorva::engine
