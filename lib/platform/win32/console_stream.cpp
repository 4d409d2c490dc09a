// Win32 backend: only code for the Windows API and its C runtime.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "quorva/platform/backend.h"
#include "quorva/platform/win32/console_text.h"

namespace quorva::platform::backend {

namespace {

// The console behind stream, or null when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0) return nullptr;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return nullptr;
    // A console handle takes a console mode; a file or a pipe does not (the
    // C runtime's isatty would call the NUL device a terminal too).
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

}  // namespace

bool IsConsole(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

int ConsoleColumns(std::FILE* stream) {
    const HANDLE console = ConsoleOf(stream);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info)) return 0;
    // The buffer's width: a line as long wraps, whatever the window shows of it.
    return info.dwSize.X > 0 ? info.dwSize.X : 0;
}

void WriteMessage(const char* text) {
    // A console shows bytes in its own (OEM) code page, in which the process
    // code page's umlauts and names come out as other letters; in UTF-16 it
    // shows them as they are. A file or a pipe gets the code page that cmd
    // writes the batch job's own lines in, so that a log holds one encoding.
    const HANDLE console = ConsoleOf(stderr);
    if (console == nullptr) {
        (void)std::fputs(win32::LogText(text, win32::LogCodePage()).c_str(), stderr);
        return;
    }
    const std::wstring wide = win32::ConsoleText(text);
    if (wide.empty() && text[0] != '\0') {
        (void)std::fputs(text, stderr);
        return;
    }
    (void)std::fflush(stderr);
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
        (void)std::fputs(text, stderr);
    }
}

uint64_t MonotonicMilliseconds() { return static_cast<uint64_t>(GetTickCount64()); }

}  // namespace quorva::platform::backend
