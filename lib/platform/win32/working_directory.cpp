// Win32 backend: only code for the Windows API and its C runtime.
#include <direct.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/handle_results.h"
#include "platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

// The working directory as Windows holds it; false when it cannot be had
// (or changed between the two asks, as another thread may do).
bool CurrentDirectoryWide(std::wstring* wide) {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return false;
    wide->assign(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, &(*wide)[0]);
    if (length == 0 || length >= needed) return false;
    wide->resize(length);
    return true;
}

}  // namespace

// Read in UTF-16 and narrowed exactly: the single-byte call gives "bar" for
// a directory "bār", another folder that may well exist. A directory the
// code page cannot spell is no text at all here, as one too long for the
// limit is not.
bool GetWorkingDirectory(char* buffer, int limit) {
    if (limit <= 0) return false;
    std::wstring wide;
    if (!CurrentDirectoryWide(&wide)) return false;
    std::vector<char> work(static_cast<size_t>(limit));
    if (!win32::NarrowCounted(wide.data(), wide.size(), work.data(), work.size())) return false;
    std::memcpy(buffer, work.data(), std::strlen(work.data()) + 1);
    return true;
}

int ChangeDrive(int number) { return _chdrive(number) == 0 ? OS_OK : OS_GONE; }

int ChangeDirectory(const char* path) {
    // Windows keeps a working directory of at most MAX_PATH - 2 characters;
    // wine takes a longer one and then damages its own memory, so such a
    // directory is refused here as Windows refuses it.
    const DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (needed == 0) return win32::ResultOfError(GetLastError());
    if (needed - 1 > MAX_PATH - 2) return OS_REFUSED;
    return _chdir(path) == 0 ? OS_OK : win32::ResultOfError(GetLastError());
}

// Kept in UTF-16 as Windows holds it: a name the code page has no bytes for
// ("bār" in code page 1252) would come back from the single-byte text as
// another directory ("bar") or none.
SavedDirectory SaveWorkingDirectory() {
    auto* saved = new std::wstring;
    if (!CurrentDirectoryWide(saved)) {
        delete saved;
        return NO_SAVED_DIRECTORY;
    }
    return reinterpret_cast<SavedDirectory>(saved);
}

int RestoreWorkingDirectory(SavedDirectory saved) {
    if (saved == NO_SAVED_DIRECTORY) return OS_GONE;
    // The C runtime's call, so that it also notes the drive's own current
    // directory as _chdir does.
    return _wchdir(reinterpret_cast<const std::wstring*>(saved)->c_str()) == 0 ? OS_OK
                                                                               : win32::ResultOfError(GetLastError());
}

void ReleaseWorkingDirectory(SavedDirectory saved) {
    if (saved != NO_SAVED_DIRECTORY) delete reinterpret_cast<std::wstring*>(saved);
}

}  // namespace quorva::platform::backend
