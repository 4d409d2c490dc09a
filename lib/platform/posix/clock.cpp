// POSIX backend: generic UNIX code only.
#include <time.h>

#include <cerrno>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// Answers wall-clock, local calendar, sleep and processor-time requests through C and POSIX calls,
// keeping no state of its own between them.
int64_t CurrentTime() { return static_cast<int64_t>(time(nullptr)); }

bool LocalTime(int64_t value, std::tm* fields) {
    const time_t seconds = static_cast<time_t>(value);
    return localtime_r(&seconds, fields) != nullptr;
}

int64_t MakeTime(std::tm* fields) { return static_cast<int64_t>(mktime(fields)); }

void Sleep(uint32_t milliseconds) {
    struct timespec remaining;
    // nanosleep needs tv_nsec below one second, hence the split: 1500 ms becomes 1 s and 500000000
    // ns.
    remaining.tv_sec = static_cast<time_t>(milliseconds / 1000);
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal ends the sleep early and leaves the unslept rest in remaining, so the loop sleeps
    // only that rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

uint64_t ProcessorMicroseconds() {
    struct timespec used;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return 0;
    return static_cast<uint64_t>(used.tv_sec) * 1000000u + static_cast<uint64_t>(used.tv_nsec) / 1000u;
}

}  // namespace quorva::platform::backend
