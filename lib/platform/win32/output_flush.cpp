// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include <cstdio>

#include "quorva/platform/backend.h"
#include "quorva/platform/native_error.h"

namespace quorva::platform::backend {

bool FlushOutput(std::FILE* stream) {
    // No reason from an earlier failure may pass for this one.
    ClearNativeError();
    // The C runtime's write ends in WriteFile, whose error stays the
    // thread's last one.
    SetLastError(ERROR_SUCCESS);
    const bool flushed = std::fflush(stream) == 0;
    if (flushed && !std::ferror(stream)) return true;
    RecordNativeError(static_cast<int>(GetLastError()));
    return false;
}

}  // namespace quorva::platform::backend
