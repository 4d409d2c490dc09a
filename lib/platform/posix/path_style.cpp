// POSIX backend: generic UNIX code only.
#include "quorva/platform/path_style.h"

namespace quorva::platform {

char PathSeparator() { return '/'; }

}  // namespace quorva::platform
