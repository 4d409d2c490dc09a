#include "quorva/engine/same_directory.h"

#include "quorva/platform/system_calls.h"

namespace quorva::engine {

int IdentityOf(platform::DirectoryHandle directory, DirectoryIdentity* identity) {
    platform::EntryStatus status{};
    const int code = platform::Os().directoryStatus(directory, &status);
    if (code != platform::OS_OK) return code;
    identity->device = status.device;
    identity->identity = status.identity;
    identity->identityHigh = status.identityHigh;
    return platform::OS_OK;
}

int CheckSameDirectory(platform::DirectoryHandle reopened, const DirectoryIdentity& recorded) {
    DirectoryIdentity now;
    const int code = IdentityOf(reopened, &now);
    if (code != platform::OS_OK) return code;
    return now == recorded ? platform::OS_OK : platform::OS_GONE;
}

}  // namespace quorva::engine
