// Win32 backend: only code for the Windows API and its C runtime.
//
// A 32-bit program on 64-bit Windows (WOW64) that opens a path below the
// system folder is shown the 32-bit folder SysWOW64 instead; the alias
// Sysnative beside System32 reaches the real one. The mapping itself is the
// caller's, so that it can be tested anywhere.
#include <windows.h>

#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/command_line.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

namespace {

bool SystemFolder(UINT(WINAPI* query)(LPWSTR, UINT), std::string* folder) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    UINT length = query(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = query(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    if (length == 0 || length >= buffer.size()) return false;
    return win32::NarrowExactly(buffer.data(), length, folder);
}

}  // namespace

void FolderRedirectionOf(FolderRedirection* redirection) {
    *redirection = FolderRedirection();
    BOOL wow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return;
    std::string system;
    std::string windows;
    if (!SystemFolder(GetSystemDirectoryW, &system) || !SystemFolder(GetSystemWindowsDirectoryW, &windows)) {
        return;
    }
    if (!windows.empty() && windows.back() != '\\') windows += '\\';
    redirection->active = true;
    redirection->systemDirectory = system;
    redirection->nativeSystemDirectory = windows + "Sysnative";
}

bool FullPath(const char* path, std::string* full) {
    const std::wstring wide = win32::Widen(path);
    if (wide.empty()) return false;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &buffer[0], nullptr);
    if (length == 0 || length >= needed) return false;
    return win32::NarrowExactly(buffer.data(), length, full);
}

}  // namespace quorva::platform::backend
