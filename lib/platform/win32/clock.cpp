// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include <ctime>

#include "platform/backend.h"

namespace quorva::platform::backend {

int64_t CurrentTime() { return static_cast<int64_t>(_time64(nullptr)); }

bool LocalTime(int64_t value, std::tm* fields) {
    const __time64_t seconds = static_cast<__time64_t>(value);
    return _localtime64_s(fields, &seconds) == 0;
}

int64_t MakeTime(std::tm* fields) { return static_cast<int64_t>(_mktime64(fields)); }

void Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace quorva::platform::backend
