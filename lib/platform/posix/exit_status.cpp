// POSIX backend: generic UNIX code only.
#include "quorva/platform/exit_status.h"

namespace quorva::platform {

int MaxExitCode() { return 255; }

}  // namespace quorva::platform
