// Win32 backend: only code for the Windows API and its C runtime.
#include <direct.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/backend.h"

namespace quorva::platform::backend {

bool GetWorkingDirectory(char* buffer, int limit) {
    if (limit <= 0) return false;
    std::vector<char> work(static_cast<size_t>(limit));
    if (_getcwd(work.data(), limit) == nullptr) return false;
    std::memcpy(buffer, work.data(), std::strlen(work.data()) + 1);
    return true;
}

int ChangeDrive(int number) { return _chdrive(number) == 0 ? 0 : -1; }

int ChangeDirectory(const char* path) {
    // Windows keeps a working directory of at most MAX_PATH - 2 characters;
    // wine takes a longer one and then damages its own memory, so such a
    // directory is refused here as Windows refuses it.
    const DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (needed == 0 || needed - 1 > MAX_PATH - 2) return -1;
    return _chdir(path) == 0 ? 0 : -1;
}

}  // namespace quorva::platform::backend
