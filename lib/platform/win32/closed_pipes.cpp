// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// Windows sends no signal for a pipe whose reader has gone: the write fails
// with ERROR_BROKEN_PIPE or ERROR_NO_DATA.
void QuietClosedPipes() {}

}  // namespace quorva::platform::backend
