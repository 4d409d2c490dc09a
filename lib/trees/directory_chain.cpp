#include "quorva/trees/directory_chain.h"

#include "quorva/files/file_tests.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

int CreateDirectoryChain(const char* path) {
    // Made one name at a time below the handle of the one before, never
    // through a link that someone else planted on the way (which leaves
    // the chain unmade: 1, whatever lies behind the link).
    if (platform::Os().makeDirectoryChain(path) == platform::OS_IS_LINK) return 1;
    return NamesDirectory(path) ? 0 : 1;
}

}  // namespace quorva
