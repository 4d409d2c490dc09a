// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/path_style.h"

namespace quorva::platform {

char PathSeparator() { return '\\'; }

}  // namespace quorva::platform
