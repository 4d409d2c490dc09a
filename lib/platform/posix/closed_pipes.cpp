// POSIX backend: generic UNIX code only.
#include <signal.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

void QuietClosedPipes() {
    // A reader that has gone (`quorva C: /X | true`) must not end the tool
    // by a signal before it can say so: the write fails with EPIPE instead.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace quorva::platform::backend
