// Win32 backend: only code for the Windows API and its C runtime.
#include <direct.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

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
// limit is not; the recorded error tells the two apart.
OsResult GetWorkingDirectory(char* buffer, int limit) {
    if (limit <= 0) return win32::ResultOfError(ERROR_BUFFER_OVERFLOW);
    SetLastError(ERROR_SUCCESS);
    std::wstring wide;
    if (!CurrentDirectoryWide(&wide)) return win32::ResultOfLastError();
    // Room for every unit in any code page (UTF-8 takes up to three bytes),
    // so that only a text the code page cannot spell fails here.
    std::vector<char> work(wide.size() * 4 + 1);
    if (!win32::NarrowCounted(wide.data(), wide.size(), work.data(), work.size())) {
        return win32::ResultOfError(ERROR_NO_UNICODE_TRANSLATION);
    }
    const size_t length = std::strlen(work.data());
    if (length >= static_cast<size_t>(limit)) return win32::ResultOfError(ERROR_BUFFER_OVERFLOW);
    std::memcpy(buffer, work.data(), length + 1);
    return OsCode::OK;
}

OsResult ChangeDrive(int number) {
    // Checked here: the C runtime may take another number for the caller's
    // fault and end the process through its invalid-parameter handler.
    if (number < 1 || number > 26) return OsCode::WRONG_KIND;
    SetLastError(ERROR_SUCCESS);
    if (_chdrive(number) == 0) return OsCode::OK;
    return win32::FailureOfError(OsCode::GONE, GetLastError());
}

OsResult ChangeDirectory(const char* path) {
    // Windows keeps a working directory of at most MAX_PATH - 2 characters;
    // wine takes a longer one and then damages its own memory, so such a
    // directory is refused here as Windows refuses it.
    const DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (needed == 0) return win32::ResultOfError(GetLastError());
    if (needed - 1 > MAX_PATH - 2) return OsCode::REFUSED;
    return _chdir(path) == 0 ? OsCode::OK : win32::ResultOfError(GetLastError());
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

OsResult RestoreWorkingDirectory(SavedDirectory saved) {
    if (saved == NO_SAVED_DIRECTORY) return OsCode::GONE;
    // The C runtime's call, so that it also notes the drive's own current
    // directory as _chdir does.
    return _wchdir(reinterpret_cast<const std::wstring*>(saved)->c_str()) == 0 ? OsCode::OK
                                                                               : win32::ResultOfError(GetLastError());
}

void ReleaseWorkingDirectory(SavedDirectory saved) {
    if (saved != NO_SAVED_DIRECTORY) delete reinterpret_cast<std::wstring*>(saved);
}

}  // namespace quorva::platform::backend
