#include "quorva/values/hex_digits.h"

namespace quorva {

namespace {

int PairDigit(char c) {
    int digit = static_cast<unsigned char>(c) - 48;
    if (digit > 9) digit -= 7;
    return digit;
}

}  // namespace

int HexToInt(const char* text) {
    uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        const int digit = byte > '9' ? byte - 55 : byte - 48;
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    return static_cast<int>(value);
}

uint8_t HexPairToByte(char* text) {
    for (char* c = text; *c != '\0'; ++c) {
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    const int high = PairDigit(text[0]);
    // The second character is read only when the first is not the terminator. For "7" the missing
    // digit counts as -48, so 7 * 16 - 48 gives 64.
    const int low = text[0] != '\0' ? PairDigit(text[1]) : PairDigit('\0');
    return static_cast<uint8_t>(static_cast<unsigned>(high * 16 + low) & 0xFFu);
}

}  // namespace quorva
