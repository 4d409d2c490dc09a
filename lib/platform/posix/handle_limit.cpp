// POSIX backend: generic UNIX code only.
#include <sys/resource.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

size_t OpenHandleLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace quorva::platform::backend
