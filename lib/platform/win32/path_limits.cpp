// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// ChangeDirectory refuses a longer one, as Windows does.
int WorkingDirectoryLimit() { return MAX_PATH - 2; }

// The wide calls take 32767 characters in the \\?\ form; the prefix and the
// expansion of a relative path take their share of that.
int WholePathLimit() { return 32000; }

}  // namespace quorva::platform::backend
