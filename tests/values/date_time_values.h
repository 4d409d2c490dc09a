// Building and comparing date-time values in the tests of the values layer.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "quorva/values/date_time.h"

namespace quorva::testing {

// A value with every byte set, the reserved byte 0.
inline DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    DateTime value;
    std::memset(&value, 0, sizeof(value));
    value.datePart = DatePart{static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day)};
    value.timePart =
        TimePart{static_cast<uint8_t>(hour), static_cast<uint8_t>(minute), static_cast<uint8_t>(second), 0};
    return value;
}

// Byte for byte, the reserved byte included.
inline bool Same(const DateTime& a, const DateTime& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
inline bool Same(const DatePart& a, const DatePart& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
inline bool Same(const TimePart& a, const TimePart& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

inline std::string Show(const DateTime& v) {
    char text[64];
    (void)std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d r%d", v.datePart.year, v.datePart.month,
                        v.datePart.day, v.timePart.hour, v.timePart.minute, v.timePart.second, v.timePart.reserved);
    return text;
}

}  // namespace quorva::testing
