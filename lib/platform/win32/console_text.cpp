// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/console_text.h"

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

}  // namespace quorva::platform::win32
