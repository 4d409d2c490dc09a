// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/path_style.h"

namespace quorva::platform {

char PathSeparator() { return '\\'; }

// The library's paths are Windows paths already.
std::string PlatformPathForm(const char* path) { return path; }

}  // namespace quorva::platform
