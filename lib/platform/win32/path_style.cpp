// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include <cstring>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

size_t PathCharacters(const char* path) {
    const size_t bytes = std::strlen(path);
    if (bytes == 0) return 0;
    // A text too long for one conversion is longer than any limit anyway.
    if (bytes > 0x7FFFFFFF) return bytes;
    const int units = MultiByteToWideChar(CP_ACP, 0, path, static_cast<int>(bytes), nullptr, 0);
    // A text the code page cannot read counts by its bytes: never shorter than it is.
    return units > 0 ? static_cast<size_t>(units) : bytes;
}

// The library's paths are Windows paths already.
std::string PlatformPathForm(const char* path) { return path; }

}  // namespace quorva::platform::backend
