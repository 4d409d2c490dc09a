// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/exit_status.h"

#include <climits>

namespace quorva::platform {

int MaxExitCode() { return INT_MAX; }

}  // namespace quorva::platform
