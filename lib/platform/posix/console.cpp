// POSIX backend: generic UNIX code only.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

namespace {

// One key from a terminal, without echo and without waiting for a line end.
void ReadKeyFromTerminal(int terminal) {
    struct termios saved;
    if (tcgetattr(terminal, &saved) != 0) {
        char byte;
        (void)!read(terminal, &byte, 1);
        return;
    }
    struct termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(terminal, TCSANOW, &raw);
    char byte;
    (void)!read(terminal, &byte, 1);
    tcsetattr(terminal, TCSANOW, &saved);
}

}  // namespace

void WaitForKey() {
    // The person at the terminal, when there is one (also when standard input
    // is redirected); otherwise one byte of standard input, so that a run
    // without a person goes on at the end of its input.
    const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY);
    if (terminal >= 0) {
        ReadKeyFromTerminal(terminal);
        close(terminal);
        return;
    }
    char byte;
    (void)!read(STDIN_FILENO, &byte, 1);
}

void KeyWaitAudienceOf(KeyWaitAudience* audience) {
    // No desktop a person might not see, no hidden start: whether a terminal
    // is there decides, in WaitForKey.
    *audience = KeyWaitAudience();
}

}  // namespace quorva::platform::backend
