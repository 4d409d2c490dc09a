// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/console_text.h"

#include <windows.h>

#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::win32 {

std::wstring ConsoleText(const char* text) {
    std::wstring shown;
    for (wchar_t c : Widen(text)) {
        if (c == L'\n' && (shown.empty() || shown.back() != L'\r')) shown += L'\r';
        shown += c;
    }
    return shown;
}

unsigned LogCodePage() {
    const UINT output = GetConsoleOutputCP();
    return output != 0 ? output : GetOEMCP();
}

std::string LogText(const char* text, unsigned codePage) {
    if (codePage == GetACP()) return text;
    const std::wstring wide = Widen(text);
    if (wide.empty() || wide.size() > 0x7FFFFFFF) return text;
    const int units = static_cast<int>(wide.size());
    // UTF-8 takes no best-fit switch; it has bytes for every character.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int needed = WideCharToMultiByte(codePage, flags, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return text;
    std::string bytes(static_cast<size_t>(needed), '\0');
    if (WideCharToMultiByte(codePage, flags, wide.data(), units, &bytes[0], needed, nullptr, nullptr) != needed) {
        return text;
    }
    return bytes;
}

}  // namespace quorva::platform::win32
