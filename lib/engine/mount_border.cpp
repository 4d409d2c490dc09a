/*
 * Asks the platform whether an open directory is a mount's root and turns a yes into a refusal.
 */
#include "quorva/engine/mount_border.h"

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

platform::OsResult DeletingBorder(platform::DirectoryHandle directory) {
    // Starts as true, so a look that leaves it unset still refuses.
    bool mountRoot = true;
    const platform::OsResult code = platform::Os().mountBorder(directory, &mountRoot);
    if (code != platform::OsCode::OK) return code;
    return mountRoot ? platform::OsCode::REFUSED : platform::OsCode::OK;
}

}  // namespace quorva::engine
