// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/backend.h"

#include <windows.h>

#include <vector>

#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::backend {

bool FoldNameCase(const char* text, std::u32string* folded) {
    folded->clear();
    const std::wstring wide = win32::Widen(text);
    if (wide.empty()) return text[0] == '\0';
    // Upper case by the file system's rules (LCMapStringEx uses them unless
    // linguistic casing is asked for): the one table NTFS and FindFirstFile
    // match names with, one unit for one unit.
    std::vector<wchar_t> upper(wide.size());
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), static_cast<int>(wide.size()), upper.data(),
                      static_cast<int>(upper.size()), nullptr, nullptr, 0);
    if (length != static_cast<int>(wide.size())) return false;
    folded->reserve(upper.size());
    for (size_t i = 0; i < upper.size(); ++i) {
        const char32_t unit = upper[i];
        // A pair of surrogates is one character, so that "?" takes it whole.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < upper.size() && upper[i + 1] >= 0xDC00 &&
            upper[i + 1] < 0xE000) {
            folded->push_back(0x10000 + ((unit - 0xD800) << 10) + (upper[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        folded->push_back(unit);
    }
    return true;
}

}  // namespace quorva::platform::backend
