// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

namespace {

TextEncoding Ask() {
    TextEncoding encoding;
    const UINT codePage = GetACP();
    encoding.utf8 = codePage == CP_UTF8;
    if (encoding.utf8) return encoding;
    CPINFO info;
    encoding.singleByte = GetCPInfo(codePage, &info) != 0 && info.MaxCharSize == 1;
    if (!encoding.singleByte) return encoding;
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        const char text = static_cast<char>(byte);
        wchar_t wide = 0;
        const bool character = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &text, 1, &wide, 1) == 1;
        encoding.c1[byte - 0x80] = !character || (wide >= 0x80 && wide <= 0x9F);
    }
    return encoding;
}

}  // namespace

void TextEncodingOf(TextEncoding* encoding) {
    // The code page is the process's for its whole run: asked once.
    static const TextEncoding asked = Ask();
    *encoding = asked;
}

}  // namespace quorva::platform::backend
