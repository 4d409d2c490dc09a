// POSIX backend: generic UNIX code only.
#include <climits>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// The working directory and every path call take the same length.
int WorkingDirectoryLimit() { return PATH_MAX - 1; }

int WholePathLimit() { return PATH_MAX - 1; }

}  // namespace quorva::platform::backend
