// Win32 backend: only code for the Windows API and its C runtime.
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/backend.h"

namespace quorva::platform::backend {

bool IsConsole(std::FILE* stream) {
    // A console handle takes a console mode; a file or a pipe does not (the
    // C runtime's isatty would call the NUL device a terminal too).
    const int descriptor = _fileno(stream);
    if (descriptor < 0) return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0;
}

uint64_t MonotonicMilliseconds() { return static_cast<uint64_t>(GetTickCount64()); }

}  // namespace quorva::platform::backend
