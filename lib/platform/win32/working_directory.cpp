// Win32 backend: only code for the Windows API and its C runtime.
#include <direct.h>
#include <windows.h>

#include <cstring>
#include <string>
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

// Kept in UTF-16 as Windows holds it: a name the code page has no bytes for
// ("bār" in code page 1252) would come back from the single-byte text as
// another directory ("bar") or none.
SavedDirectory SaveWorkingDirectory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return NO_SAVED_DIRECTORY;
    auto* saved = new std::wstring(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, &(*saved)[0]);
    if (length == 0 || length >= needed) {
        delete saved;
        return NO_SAVED_DIRECTORY;
    }
    saved->resize(length);
    return reinterpret_cast<SavedDirectory>(saved);
}

int RestoreWorkingDirectory(SavedDirectory saved) {
    if (saved == NO_SAVED_DIRECTORY) return -1;
    // The C runtime's call, so that it also notes the drive's own current
    // directory as _chdir does.
    return _wchdir(reinterpret_cast<const std::wstring*>(saved)->c_str()) == 0 ? 0 : -1;
}

void ReleaseWorkingDirectory(SavedDirectory saved) {
    if (saved != NO_SAVED_DIRECTORY) delete reinterpret_cast<std::wstring*>(saved);
}

}  // namespace quorva::platform::backend
