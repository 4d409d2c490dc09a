// POSIX backend: generic UNIX code only.
#include "quorva/platform/platform_facts.h"

namespace quorva::platform {

char PathSeparator() { return '/'; }

bool QuoteCanBeInPath() { return true; }

int MaxExitCode() { return 255; }

}  // namespace quorva::platform
