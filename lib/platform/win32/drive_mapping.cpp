// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

bool DriveMappingOf(char /*letter*/, std::string* /*variable*/, bool* /*mapped*/) { return false; }

bool DriveMountOf(char /*letter*/, std::string* /*directory*/, DriveMount* /*mount*/, std::string* /*measuredRoot*/) {
    return false;
}

}  // namespace quorva::platform::backend
