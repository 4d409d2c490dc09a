// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include <ctime>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

int64_t CurrentTime() { return static_cast<int64_t>(_time64(nullptr)); }

bool LocalTime(int64_t value, std::tm* fields) {
    const __time64_t seconds = static_cast<__time64_t>(value);
    return _localtime64_s(fields, &seconds) == 0;
}

int64_t MakeTime(std::tm* fields) { return static_cast<int64_t>(_mktime64(fields)); }

void Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

uint64_t ProcessorMicroseconds() {
    FILETIME created, ended, kernel, user;
    if (GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user) == 0) return 0;
    const auto units = [](const FILETIME& time) {
        return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // FILETIME counts in 100-nanosecond units.
    return (units(kernel) + units(user)) / 10u;
}

}  // namespace quorva::platform::backend
