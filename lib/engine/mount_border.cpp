#include "quorva/engine/mount_border.h"

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

int DeletingBorder(platform::DirectoryHandle directory) {
    bool mountRoot = true;
    const int code = platform::Os().mountBorder(directory, &mountRoot);
    if (code != platform::OS_OK) return code;
    return mountRoot ? platform::OS_REFUSED : platform::OS_OK;
}

}  // namespace quorva::engine
