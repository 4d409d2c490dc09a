// ParseDateTime on any text, and the two-part text forms read back.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/date_text.h"

using namespace quorva;

namespace {

bool Same(const DateTime& a, const DateTime& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// Aborts unless the text parses. The second check compares the copy with the formatter's text, so
// a parser that writes into its input is caught.
DateTime Reparsed(const char* text) {
    const std::string copy = text;
    DateTime value;
    FUZZ_CHECK(ParseDateTime(&value, copy.c_str()));
    FUZZ_CHECK(copy == text);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    DateTime value;
    value.datePart.year = static_cast<uint16_t>(input.Bytes(2));
    value.datePart.month = input.Byte();
    value.datePart.day = input.Byte();
    value.timePart = TimePart{input.Byte(), input.Byte(), input.Byte(), 0};

    // Checked for any field values, before the range test, since the formatters must stay within
    // their buffers for invalid dates and times too.
    FUZZ_CHECK(std::strlen(FormatDateTime(&value)) < DATE_TIME_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(FormatDateTimeDigits(&value)) < DATE_TIME_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(FormatDateTimeDigitsShort(&value)) < DATE_TIME_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(FormatDateTimeStamp(&value)) < DATE_TIME_TEXT_SIZE);

    const DateTime empty = {{0, 0, 0}, {0, 0, 0, 0}};
    // The all-zero value is out of range, with month and day 0, yet must read back as itself.
    if (Same(value, empty)) FUZZ_CHECK(Same(empty, Reparsed(FormatDateTime(&value))));
    const DatePart& d = value.datePart;
    const TimePart& t = value.timePart;
    // Narrower than a byte for the time as well: an hour of 24 is formatted above but not expected
    // to read back.
    const bool inRange =
        d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 && t.hour < 24 && t.minute < 60 && t.second < 60;
    if (inRange) {
        if (d.year >= 100 && d.year <= 9999) FUZZ_CHECK(Same(value, Reparsed(FormatDateTime(&value))));
        if (d.year >= 1900 && d.year <= 9999) {
            FUZZ_CHECK(Same(value, Reparsed(FormatDateTimeDigits(&value))));
        }
        // Within these hundred years a two-digit year is unambiguous; 1950 and 2050 would share
        // the ending 50.
        if (d.year >= 1951 && d.year <= 2050) {
            FUZZ_CHECK(Same(value, Reparsed(FormatDateTimeDigitsShort(&value))));
        }
        if (d.year <= 9999) FUZZ_CHECK(Same(value, Reparsed(FormatDateTimeStamp(&value))));
    }

    const std::vector<char> text = fuzz::Terminated(input.Rest());
    const std::string before = text.data();
    DateTime parsed;
    // Filled with a pattern that is not zero, so that members left unwritten are noticed in either
    // branch below.
    std::memset(&parsed, 0x5A, sizeof(parsed));
    if (!ParseDateTime(&parsed, text.data())) {
        // A refused text must leave the whole value cleared, not half of it filled from the part
        // that could be read.
        FUZZ_CHECK(Same(parsed, empty));
    } else {
        // Measured on the text as it was before the call: a longer one has to be refused.
        FUZZ_CHECK(before.size() <= DATE_TIME_PARSE_LENGTH);
        FUZZ_CHECK(parsed.timePart.reserved == 0);
    }
    // The text must be unchanged after a failure as well as after a success.
    FUZZ_CHECK(before == text.data());
    return 0;
}
