// Win32 backend: only code for the Windows API and its C runtime.
//
// The directory above an open directory, by the final path of its handle:
// links and junctions on the way it was opened are resolved there, so its
// parent is where it really lies.
#include <windows.h>

#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/open_directory.h"

namespace quorva::platform::backend {

OsResult OpenDirectoryAbove(DirectoryHandle directory, DirectoryHandle* parent) {
    *parent = NO_DIRECTORY;
    const HANDLE handle = win32::HandleOf(directory);
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return win32::ResultOfError(GetLastError());
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(length + 1);
    }
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    if (path.compare(0, 4, L"\\\\?\\") != 0) return OsCode::GONE;
    const std::wstring rest = path.substr(4);
    // "C:" and "UNC\server\share" are roots: nothing above them.
    const bool unc = rest.compare(0, 4, L"UNC\\") == 0;
    size_t separators = 0;
    for (const wchar_t c : rest) separators += c == L'\\';
    if (separators == (unc ? 2u : 0u)) return OsCode::GONE;
    std::wstring above = path.substr(0, path.find_last_of(L'\\'));
    // A drive root keeps its backslash.
    if (above.size() == 6 && above[5] == L':') above += L'\\';
    const HANDLE opened =
        CreateFileW(above.c_str(), win32::DIRECTORY_ACCESS, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return win32::ResultOfError(GetLastError());
    *parent = win32::Adopt(opened, unc);
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
