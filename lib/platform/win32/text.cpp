// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include "platform/backend.h"

namespace quorva::platform::backend {

int WideToAnsi(const uint16_t* wide, int wideLength, char* out, int capacity) {
    if (wideLength <= 0 || capacity <= 0) return 0;
    const int written = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(wide),
                                            wideLength, out, capacity, nullptr, nullptr);
    if (written > 0) return written;
    // The whole text did not fit: convert as much as the buffer takes.
    int fitting = 0;
    for (int length = 1; length <= wideLength; ++length) {
        const int needed = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(wide),
                                               length, nullptr, 0, nullptr, nullptr);
        if (needed > capacity) break;
        fitting = length;
    }
    if (fitting == 0) return 0;
    return WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(wide), fitting, out,
                               capacity, nullptr, nullptr);
}

}  // namespace quorva::platform::backend
