// FormatNumber with any value, number of decimals and flags stays within its
// buffer and agrees with the C library wherever the text fits; the rounding
// routines take any value.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/number_text.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    double value;
    const uint64_t bits = input.Bytes(8);
    std::memcpy(&value, &bits, sizeof(value));
    const int decimals = static_cast<int>(static_cast<int32_t>(input.Bytes(4)));
    const uint8_t flags = input.Byte();
    const bool strip = (flags & 1) != 0;
    const bool blank = (flags & 2) != 0;

    const std::string text = FormatNumber(value, decimals, strip, blank);
    FUZZ_CHECK(text.size() < NUMBER_TEXT_SIZE);
    const int used = decimals < 0 ? 6 : decimals;
    if (used < NUMBER_TEXT_SIZE) {
        const int length = std::snprintf(nullptr, 0, "%.*f", used, value);
        if (length >= 0 && length < NUMBER_TEXT_SIZE) {
            char expected[NUMBER_TEXT_SIZE];
            std::snprintf(expected, sizeof(expected), "%.*f", used, value);
            if (!strip) {
                FUZZ_CHECK(text == expected);
            } else if (blank) {
                FUZZ_CHECK(text.size() == std::strlen(expected));
            } else {
                FUZZ_CHECK(std::strncmp(text.c_str(), expected, text.size()) == 0);
            }
        }
    }

    (void)RoundHalfAwayFromZero(value);
    (void)RoundToDecimals(value, static_cast<int8_t>(flags));
    return 0;
}
