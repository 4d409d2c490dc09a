// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/platform_facts.h"

#include <climits>

namespace quorva::platform {

char PathSeparator() { return '\\'; }

bool QuoteCanBeInPath() { return false; }

int MaxExitCode() { return INT_MAX; }

}  // namespace quorva::platform
