#include "tool/target_drive.h"

#include "quorva/platform/system_calls.h"

namespace quorva::tool {

bool QueryTargetDrive(char letter, TargetDrive* target) {
    if (letter == 0) return false;
    const char root[4] = {letter, ':', '\\', '\0'};
    uint64_t unit = 0;
    bool takes = true;
    if (platform::Os().allocationUnit(root, &unit) != platform::OS_OK ||
        platform::Os().takesFilesOf4GiB(root, &takes) != platform::OS_OK) {
        return false;
    }
    target->allocationUnit = unit;
    target->takesFilesOf4GiB = takes;
    return true;
}

}  // namespace quorva::tool
