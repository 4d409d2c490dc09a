#include "quorva/values/decimal_reader.h"

namespace quorva {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

int32_t ReadDecimal(const char* text, size_t length) {
    size_t i = 0;
    while (i < length && text[i] != '\0' && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned, because signed overflow would be undefined; 4294967297 wraps to 1.
    uint32_t value = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
        ++i;
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

// The terminator ends the reading here, as it is no digit; the length limit is never reached.
int32_t ReadDecimal(const char* text) { return ReadDecimal(text, SIZE_MAX); }

}  // namespace quorva
