// Win32 backend: only code for the Windows API and its C runtime.
#include <conio.h>
#include <windows.h>

#include "platform/backend.h"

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

}  // namespace quorva::platform::backend
