#include "quorva/values/wide_text.h"

#include <cstring>

#include "quorva/platform/system_calls.h"
#include "quorva/values/text_trim.h"

namespace quorva {

const char* WideToAnsi(const uint16_t* wide) {
    static char text[WIDE_TEXT_SIZE];
    text[0] = '\0';
    if (wide == nullptr) return text;
    // Every character gives at least one byte, so two units per byte of room
    // are more than the buffer can take; the rest need not be converted.
    constexpr int MOST_UNITS = 2 * (WIDE_TEXT_SIZE - 1);
    int units = 0;
    while (units < MOST_UNITS && wide[units] != 0) ++units;
    int written = platform::Os().wideToAnsi(wide, units, text, WIDE_TEXT_SIZE - 1);
    if (written < 0) written = 0;
    if (written > WIDE_TEXT_SIZE - 1) written = WIDE_TEXT_SIZE - 1;
    text[written] = '\0';
    TrimBlanks(text);
    if (std::strcmp(text, "null") == 0) text[0] = '\0';
    return text;
}

}  // namespace quorva
