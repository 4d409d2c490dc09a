#include "values/number_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace quorva {

namespace {

constexpr int DEFAULT_DECIMALS = 6;

// Length of the value's text with that many decimals.
// Length of the value's text with that many decimals; INT32_MAX when the C
// library cannot tell.
int TextLength(double value, int decimals) {
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    return length < 0 ? INT32_MAX : length;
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
    constexpr int kLongest = NUMBER_TEXT_SIZE - 1;
    // More decimals than characters cannot fit in any case.
    if (decimals > kLongest) decimals = kLongest;
    if (TextLength(value, decimals) > kLongest) {
        // Fewer decimals, down to none; each one less shortens the text by one.
        const int wholeLength = TextLength(value, 0);
        if (wholeLength > kLongest) {
            std::snprintf(text, sizeof(text), "%.6e", value);
            return text;
        }
        decimals = wholeLength + 1 < kLongest ? kLongest - wholeLength - 1 : 0;
        while (decimals > 0 && TextLength(value, decimals) > kLongest) --decimals;
    }
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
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
