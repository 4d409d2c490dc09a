// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

namespace {

// Never a best-fit character: 'ā' becomes the default character, not 'a'.
// UTF-8 takes no such flag (and has a form for every character).
DWORD ConversionFlags() { return GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS; }

}  // namespace

int WideToAnsi(const uint16_t* wide, int wideLength, char* out, int capacity) {
    if (wideLength <= 0 || capacity <= 0) return 0;
    const DWORD flags = ConversionFlags();
    const int written = WideCharToMultiByte(CP_ACP, flags, reinterpret_cast<const wchar_t*>(wide), wideLength, out,
                                            capacity, nullptr, nullptr);
    if (written > 0) return written;
    // The whole text did not fit: convert as much as the buffer takes.
    int fitting = 0;
    for (int length = 1; length <= wideLength; ++length) {
        const int needed = WideCharToMultiByte(CP_ACP, flags, reinterpret_cast<const wchar_t*>(wide), length, nullptr,
                                               0, nullptr, nullptr);
        if (needed > capacity) break;
        fitting = length;
    }
    if (fitting == 0) return 0;
    return WideCharToMultiByte(CP_ACP, flags, reinterpret_cast<const wchar_t*>(wide), fitting, out, capacity, nullptr,
                               nullptr);
}

}  // namespace quorva::platform::backend
