// POSIX backend: generic UNIX code only.
//
// The single-byte code page is Latin-1: every code point up to 0xFF is its own
// byte; anything else, a surrogate pair counting once, becomes the default
// character '?', as the Windows conversion does for what it cannot map.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

int WideToAnsi(const uint16_t* wide, int wideLength, char* out, int capacity) {
    int written = 0;
    for (int i = 0; i < wideLength && written < capacity; ++i) {
        const uint16_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wideLength && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            ++i;
            out[written++] = '?';
        } else {
            out[written++] = unit <= 0xFF ? static_cast<char>(unit) : '?';
        }
    }
    return written;
}

}  // namespace quorva::platform::backend
