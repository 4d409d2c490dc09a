// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// A process's kernel handles are bounded only by memory.
size_t OpenHandleLimit() { return 0; }

}  // namespace quorva::platform::backend
