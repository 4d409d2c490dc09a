// Win32 backend: only code for the Windows API and its C runtime.
//
// A chain of directories made one prefix at a time; links on the way are
// followed as the system follows them.
#include <windows.h>

#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

OsResult MakeDirectoryChain(const char* path) {
    // Each prefix that ends before a separator, then the whole: the ones that
    // are there (a drive, a share, an existing directory) refuse to be made
    // again, which is no failure; the directory at the end decides.
    const std::string text = path;
    for (size_t at = text.find_first_of("\\/"); at != std::string::npos; at = text.find_first_of("\\/", at + 1)) {
        if (at > 0) (void)CreateDirectoryW(win32::WidePath(text.substr(0, at).c_str()).c_str(), nullptr);
    }
    const std::wstring whole = win32::WidePath(path);
    if (!CreateDirectoryW(whole.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return win32::ResultOfError(GetLastError());
    }
    const DWORD attributes = GetFileAttributesW(whole.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return win32::ResultOfError(GetLastError());
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? OsCode::OK : OsCode::WRONG_KIND;
}

}  // namespace quorva::platform::backend
