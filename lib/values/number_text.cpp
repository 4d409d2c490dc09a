#include "quorva/values/number_text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace quorva {

namespace {

constexpr int DEFAULT_DECIMALS = 6;

// Room for the longest fixed text FormatNumber ever asks for: a sign, the
// 309 whole digits of the largest double, the point and NUMBER_TEXT_SIZE - 1
// decimals.
constexpr size_t WIDEST_FIXED_TEXT = 1 + 309 + 1 + NUMBER_TEXT_SIZE;

// The digits come from std::to_chars, never from the C library's printf:
// a program that has set a locale with a decimal comma still gets a point,
// and the text is the same whatever locale the process runs in.
// Writes the value's text with that many decimals into out (without a
// terminator) and gives its length; 0 when it does not fit.
size_t WriteFixed(double value, int decimals, char* out, size_t capacity) {
    const std::to_chars_result written = std::to_chars(out, out + capacity, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return 0;
    return static_cast<size_t>(written.ptr - out);
}

// Length of the value's text with that many decimals; INT32_MAX when it
// outgrows even the widest text.
int TextLength(double value, int decimals) {
    char text[WIDEST_FIXED_TEXT];
    const size_t length = WriteFixed(value, decimals, text, sizeof(text));
    return length == 0 ? INT32_MAX : static_cast<int>(length);
}

void StripTrailingZeros(char* text, bool blankInsteadOfCut) {
    if (std::strchr(text, '.') == nullptr) return;
    for (size_t i = std::strlen(text); i-- > 0;) {
        const char c = text[i];
        if (c != '0' && c != '.') break;
        text[i] = blankInsteadOfCut ? ' ' : '\0';
        if (c == '.') break;
    }
}

}  // namespace

const char* FormatNumber(double value, int decimals, bool stripZeros, bool blankInsteadOfCut) {
    static char text[NUMBER_TEXT_SIZE];
    text[0] = '\0';
    if (decimals < 0) decimals = DEFAULT_DECIMALS;
    constexpr int LONGEST = NUMBER_TEXT_SIZE - 1;
    // More decimals than characters cannot fit in any case.
    if (decimals > LONGEST) decimals = LONGEST;
    if (TextLength(value, decimals) > LONGEST) {
        // Fewer decimals, down to none; each one less shortens the text by one.
        const int wholeLength = TextLength(value, 0);
        if (wholeLength > LONGEST) {
            const std::to_chars_result written =
                std::to_chars(text, text + LONGEST, value, std::chars_format::scientific, 6);
            *written.ptr = '\0';
            return text;
        }
        decimals = wholeLength + 1 < LONGEST ? LONGEST - wholeLength - 1 : 0;
        while (decimals > 0 && TextLength(value, decimals) > LONGEST) --decimals;
    }
    const size_t length = WriteFixed(value, decimals, text, LONGEST);
    text[length] = '\0';
    if (stripZeros) StripTrailingZeros(text, blankInsteadOfCut);
    return text;
}

int RoundHalfAwayFromZero(double value) {
    const double shifted = value < 0 ? value - 0.5 : value + 0.5;
    if (!(shifted == shifted)) return 0;
    if (shifted >= 2147483648.0) return INT32_MAX;
    if (shifted <= -2147483649.0) return INT32_MIN;
    return static_cast<int>(shifted);
}

double RoundToDecimals(double value, int code) {
    double factor = 1.0;
    switch (code) {
    case -3: factor = 0.001; break;
    case -2: factor = 0.01; break;
    case -1: factor = 0.1; break;
    case 1: factor = 10.0; break;
    case 2: factor = 100.0; break;
    case 3: factor = 1000.0; break;
    default: break;
    }
    return RoundHalfAwayFromZero(value * factor) / factor;
}

}  // namespace quorva
