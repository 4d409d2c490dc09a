// POSIX backend: generic UNIX code only.
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

bool IsConsole(std::FILE* stream) {
    const int descriptor = fileno(stream);
    return descriptor >= 0 && isatty(descriptor) == 1;
}

int ConsoleColumns(std::FILE* stream) {
    const int descriptor = fileno(stream);
    if (descriptor < 0 || isatty(descriptor) != 1) return 0;
    struct winsize size {};
    if (ioctl(descriptor, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

void WriteMessage(const char* text) {
    // A terminal shows the bytes in its own character set, which is the
    // locale's: nothing to convert.
    (void)std::fputs(text, stderr);
}

uint64_t MonotonicMilliseconds() {
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace quorva::platform::backend
