// Win32 backend: only code for the Windows API and its C runtime.
#include "platform/win32/native_path.h"

#include <windows.h>

namespace quorva::platform::win32 {

namespace {

constexpr size_t kLongPath = 248;  // CreateDirectory's limit is the lowest

}  // namespace

std::wstring Widen(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

void Narrow(const wchar_t* text, char* out, int capacity) {
    if (capacity <= 0) return;
    const int written = WideCharToMultiByte(CP_ACP, 0, text, -1, out, capacity, nullptr, nullptr);
    if (written <= 0) out[0] = '\0';
    out[capacity - 1] = '\0';
}

std::wstring WidePath(const char* path) {
    std::wstring wide = Widen(path);
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    if (wide.size() < kLongPath || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    full.resize(length);
    // A trailing "\*.*" and the like survive GetFullPathName; "." and ".."
    // are resolved, which the \\?\ form would not do.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

bool FullAndVolumePath(const char* path, std::wstring* full, std::wstring* volume) {
    const std::wstring wide = WidePath(path[0] == '\0' ? "." : path);
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    full->assign(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &(*full)[0], nullptr);
    if (length == 0 || length >= needed) return false;
    full->resize(length);
    volume->assign(length + 2, L'\0');
    if (!GetVolumePathNameW(full->c_str(), &(*volume)[0], static_cast<DWORD>(volume->size()))) return false;
    volume->resize(wcslen(volume->c_str()));
    return !volume->empty();
}

}  // namespace quorva::platform::win32
