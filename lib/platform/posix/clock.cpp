// POSIX backend: generic UNIX code only.
#include <time.h>

#include <cerrno>

#include "platform/backend.h"

namespace quorva::platform::backend {

int64_t CurrentTime() { return static_cast<int64_t>(time(nullptr)); }

bool LocalTime(int64_t value, std::tm* fields) {
    const time_t seconds = static_cast<time_t>(value);
    return localtime_r(&seconds, fields) != nullptr;
}

int64_t MakeTime(std::tm* fields) { return static_cast<int64_t>(mktime(fields)); }

void Sleep(uint32_t milliseconds) {
    struct timespec remaining;
    remaining.tv_sec = static_cast<time_t>(milliseconds / 1000);
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

}  // namespace quorva::platform::backend
