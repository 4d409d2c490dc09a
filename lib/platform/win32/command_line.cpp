// Win32 backend: only code for the Windows API and its C runtime.
//
// The C runtime hands main() the command line in the process code page,
// converted with best fit: a character the code page lacks becomes a
// look-alike ("bīg" arrives as "big"), and a path so changed names another
// folder. The arguments are taken from the UTF-16 command line instead and
// each one says whether it arrived whole.
#include "quorva/platform/win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::win32 {

namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Half a pair is no character: a code page can only carry a stand-in.
bool HasLoneSurrogate(const wchar_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (IsHighSurrogate(text[i])) {
            if (i + 1 == length || !IsLowSurrogate(text[i + 1])) return true;
            ++i;
        } else if (IsLowSurrogate(text[i])) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsPlainAscii(const char* text) {
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    }
    return true;
}

unsigned ProcessCodePage() { return GetACP(); }

bool NarrowExactly(const wchar_t* text, size_t length, std::string* out) {
    out->clear();
    if (length == 0) return true;
    if (length > 0x7FFFFFFF) return false;
    const int units = static_cast<int>(length);
    // UTF-8 has bytes for every character and takes neither the best-fit
    // switch nor the used-default flag; every other process code page takes both.
    const bool utf8 = ProcessCodePage() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultFlag = utf8 ? nullptr : &usedDefault;
    const int needed = WideCharToMultiByte(CP_ACP, flags, text, units, nullptr, 0, nullptr, usedDefaultFlag);
    if (needed <= 0) return false;
    out->resize(static_cast<size_t>(needed));
    if (WideCharToMultiByte(CP_ACP, flags, text, units, &(*out)[0], needed, nullptr, usedDefaultFlag) != needed) {
        out->clear();
        return false;
    }
    if (usedDefault || HasLoneSurrogate(text, length)) return false;
    // What goes back must be what came: no mapping of the code page may
    // change a character unnoticed.
    const int back = MultiByteToWideChar(CP_ACP, 0, out->data(), needed, nullptr, 0);
    if (back != units) return false;
    std::wstring again(static_cast<size_t>(back), L'\0');
    MultiByteToWideChar(CP_ACP, 0, out->data(), needed, &again[0], back);
    return again.compare(0, again.size(), text, length) == 0;
}

}  // namespace quorva::platform::win32

namespace quorva::platform::backend {

void ProgramArgumentsOf(int argc, const char* const* argv, ProgramArguments* arguments) {
    arguments->texts.clear();
    arguments->exact.clear();
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Only the C runtime's texts are left, whose best fit cannot be seen
        // afterwards: only plain ASCII is known to be whole.
        for (int i = 0; i < argc; ++i) {
            arguments->texts.emplace_back(argv[i]);
            arguments->exact.push_back(win32::IsPlainAscii(argv[i]));
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        std::string text;
        const bool exact = win32::NarrowExactly(wide[i], wcslen(wide[i]), &text);
        arguments->texts.push_back(text);
        arguments->exact.push_back(exact);
    }
    LocalFree(wide);
}

}  // namespace quorva::platform::backend
