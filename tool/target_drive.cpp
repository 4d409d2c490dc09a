#include "tool/target_drive.h"

#include "quorva/platform/system_calls.h"

namespace quorva::tool {

bool QueryTargetDrive(char letter, TargetDrive* target) {
    if (letter == 0) return false;
    const char root[4] = {letter, ':', '\\', '\0'};
    platform::VolumeLayout layout;
    if (platform::Os().volumeLayout(root, &layout) != platform::OS_OK) return false;
    target->layout = layout;
    return true;
}

}  // namespace quorva::tool
