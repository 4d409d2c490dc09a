// Win32 backend: only code for the Windows API and its C runtime.
#include <conio.h>
#include <windows.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

void WaitForKey() {
    // A key on the console when there is one; otherwise one byte of standard
    // input, so that a run without a person goes on at the end of its input.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode;
    if (input != nullptr && input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode)) {
        (void)_getch();
        return;
    }
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
    char byte;
    DWORD read = 0;
    (void)ReadFile(input, &byte, 1, &read, nullptr);
}

void KeyWaitAudienceOf(KeyWaitAudience* audience) {
    *audience = KeyWaitAudience();
    // A scheduled task or a service runs on a window station that nobody
    // sees, though it has a console of its own. (The console window tells
    // nothing: a pseudo console's window is never visible, yet a person
    // types into its terminal.)
    const HWINSTA station = GetProcessWindowStation();
    USEROBJECTFLAGS flags;
    DWORD needed = 0;
    if (station != nullptr && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof(flags), &needed)) {
        audience->desktopVisible = (flags.dwFlags & WSF_VISIBLE) != 0;
    }
    STARTUPINFOW startup;
    GetStartupInfoW(&startup);
    audience->startedHidden = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;
    // A console made without a window (CREATE_NO_WINDOW) or none at all:
    // nobody sees a prompt, though standard input may stay open forever.
    const HWND window = GetConsoleWindow();
    audience->consoleHasWindow = window != nullptr;
    // Only the console host's own window tells by being hidden (a batch file
    // started hidden); a pseudo console's window, and wine's for a terminal,
    // stand in for a terminal and are never visible.
    wchar_t windowClass[32] = {0};
    if (window != nullptr && GetClassNameW(window, windowClass, 32) > 0 &&
        lstrcmpW(windowClass, L"ConsoleWindowClass") == 0) {
        audience->consoleWindowHidden = IsWindowVisible(window) == FALSE;
    }
}

}  // namespace quorva::platform::backend
