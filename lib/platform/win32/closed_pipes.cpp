// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// Windows sends no signal for a pipe whose reader has gone: the write fails
// (ERROR_NO_DATA, ERROR_BROKEN_PIPE; ERROR_PIPE_NOT_CONNECTED under wine).
void QuietClosedPipes() {}

}  // namespace quorva::platform::backend
