// ParseDate and ParseTime on any text, and every date and time text form read
// back by its parser.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/date_text.h"

using namespace quorva;

namespace {

// Looks at the raw bytes of the record, so no member can be missed.
bool IsAllZero(const void* record, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(record);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

bool SameDate(const DatePart& a, const DatePart& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

void CheckParsers(const std::string& text) {
    std::vector<char> copy = fuzz::Terminated(text);
    DatePart date;
    // The fill pattern is not zero, so a member that a failing parser leaves unwritten fails the
    // check for all zeros.
    std::memset(&date, 0x5A, sizeof(date));
    const bool parsed = ParseDate(&date, copy.data());
    if (!parsed) FUZZ_CHECK(IsAllZero(&date, sizeof(date)));
    if (parsed) FUZZ_CHECK(std::strlen(copy.data()) <= DATE_PARSE_LENGTH);

    // ParseDate was given a writable buffer, so the time parser starts from a fresh copy of the
    // text.
    copy = fuzz::Terminated(text);
    TimePart time;
    std::memset(&time, 0x5A, sizeof(time));
    const bool timeParsed = ParseTime(&time, copy.data());
    if (!timeParsed) FUZZ_CHECK(IsAllZero(&time, sizeof(time)));
    if (timeParsed) FUZZ_CHECK(std::strlen(copy.data()) <= DATE_PARSE_LENGTH);
    // Holds for both outcomes: after a success it shows that the parser has overwritten the fill
    // pattern in this member too.
    FUZZ_CHECK(time.reserved == 0);
}

// Aborts when the text is refused, so callers always get a parsed date. The parser works on a heap
// copy, not on the buffer of the formatter.
DatePart Reparsed(const char* text) {
    std::vector<char> copy = fuzz::Terminated(text);
    DatePart date;
    FUZZ_CHECK(ParseDate(&date, copy.data()));
    return date;
}

void CheckDateRoundTrips(const DatePart& date) {
    // The length checks come before any range test: the texts must fit even for a month or day of
    // 255.
    FUZZ_CHECK(std::strlen(FormatDate(&date)) < DATE_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(FormatDateDigits(&date)) < DATE_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(FormatDateDigitsShort(&date)) < DATE_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(FormatDateSortable(&date)) < DATE_TEXT_SIZE);

    // The day is not checked against the month, so 31 February has to survive the way through the
    // text as well.
    const bool inRange = date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
    const DatePart empty = {0, 0, 0};
    // The empty date lies outside the range but must still read back from this form, so it is
    // tested before the return.
    if (SameDate(date, empty)) FUZZ_CHECK(SameDate(empty, Reparsed(FormatDate(&date))));
    if (!inRange) return;
    if (date.year >= 100 && date.year <= 9999) FUZZ_CHECK(SameDate(date, Reparsed(FormatDate(&date))));
    if (date.year >= 1900 && date.year <= 9999) {
        FUZZ_CHECK(SameDate(date, Reparsed(FormatDateDigits(&date))));
    }
    // These hundred years hold each two-digit ending exactly once: 51 can only be 1951, and 50
    // only 2050.
    if (date.year >= 1951 && date.year <= 2050) {
        FUZZ_CHECK(SameDate(date, Reparsed(FormatDateDigitsShort(&date))));
    }
    // No lower limit here: in this form even year 5 must read back as itself.
    if (date.year <= 9999) FUZZ_CHECK(SameDate(date, Reparsed(FormatDateSortable(&date))));
}

void CheckTimeRoundTrips(const TimePart& time) {
    FUZZ_CHECK(std::strlen(FormatTime(&time)) < DATE_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(FormatTimeDigits(&time)) < DATE_TEXT_SIZE);
    // Any byte values must read back in this form, even an hour of 255; there is no range test as
    // there is for dates.
    std::vector<char> copy = fuzz::Terminated(FormatTime(&time));
    TimePart back;
    FUZZ_CHECK(ParseTime(&back, copy.data()));
    FUZZ_CHECK(std::memcmp(&time, &back, sizeof(time)) == 0);
    // Parts of 100 and more do not fit two digits, so the form without separators is read back
    // only below that.
    if (time.hour < 100 && time.minute < 100 && time.second < 100) {
        copy = fuzz::Terminated(FormatTimeDigits(&time));
        FUZZ_CHECK(ParseTime(&back, copy.data()));
        FUZZ_CHECK(std::memcmp(&time, &back, sizeof(time)) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    DatePart date;
    date.year = static_cast<uint16_t>(input.Bytes(2));
    date.month = input.Byte();
    date.day = input.Byte();
    // Braces evaluate their parts from left to right, so the bytes are taken in this order. The
    // last member must be 0, since the round trips compare whole records.
    TimePart time = {input.Byte(), input.Byte(), input.Byte(), 0};
    // Bytes that are missing read as 0, so an empty input tests the empty date and a time of all
    // zeros.
    CheckDateRoundTrips(date);
    CheckTimeRoundTrips(time);
    CheckParsers(input.Rest());
    return 0;
}
