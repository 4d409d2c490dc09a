// AddDays, DaysBetween and AddSeconds on any field values end quickly and
// agree with stepping one day or one month at a time.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/date_arithmetic.h"

using namespace quorva;

namespace {

bool Same(const DatePart& a, const DatePart& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// One day at a time, as the fields are stored (8 and 16 bits).
DatePart StepDays(DatePart date, int count) {
    for (; count > 0; --count) {
        ++date.day;
        if (date.day > DaysInMonth(&date)) {
            date.day = 1;
            ++date.month;
            if (date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
    for (; count < 0; ++count) {
        --date.day;
        if (date.day == 0) {
            --date.month;
            if (date.month == 0) {
                date.month = 12;
                --date.year;
            }
            date.day = static_cast<uint8_t>(DaysInMonth(&date));
        }
    }
    return date;
}

// One month at a time from the earlier date to a later one whose month is a
// real month.
long long WalkMonths(DatePart early, const DatePart& late) {
    long long count = 0;
    DatePart w = early;
    int year = w.year;
    int month = w.month;
    int day = w.day;
    while (year != late.year || month != late.month) {
        DatePart current = {static_cast<uint16_t>(year), static_cast<uint8_t>(month), 0};
        count += DaysInMonth(&current) - day + 1;
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return count + late.day - day;
}

bool Earlier(const DatePart& a, const DatePart& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    DateTime a;
    a.datePart = DatePart{static_cast<uint16_t>(input.Bytes(2)), input.Byte(), input.Byte()};
    a.timePart = TimePart{input.Byte(), input.Byte(), input.Byte(), 0};
    DateTime b;
    b.datePart = DatePart{static_cast<uint16_t>(input.Bytes(2)), input.Byte(), input.Byte()};
    b.timePart = TimePart{input.Byte(), input.Byte(), input.Byte(), 0};
    const int count = static_cast<int>(static_cast<int32_t>(input.Bytes(4)));
    const int smallCount = static_cast<int>(static_cast<int16_t>(count));

    // Large counts end at once; small ones match the stepping.
    DateTime moved = a;
    AddDays(&moved, count);
    moved = a;
    AddDays(&moved, smallCount % 20000);
    FUZZ_CHECK(Same(moved.datePart, StepDays(a.datePart, smallCount % 20000)));
    FUZZ_CHECK(std::memcmp(&moved.timePart, &a.timePart, sizeof(a.timePart)) == 0);

    const int days = DaysBetween(&a, &b);
    FUZZ_CHECK(days == -DaysBetween(&b, &a));
    const bool aFirst = !Earlier(b.datePart, a.datePart);
    const DatePart& early = aFirst ? a.datePart : b.datePart;
    const DatePart& late = aFirst ? b.datePart : a.datePart;
    if (late.month >= 1 && late.month <= 12 && late.year - early.year <= 400) {
        const long long walked = WalkMonths(early, late);
        FUZZ_CHECK(days == (aFirst ? walked : -walked));
    }
    if (IsValidDate(&a.datePart) && IsValidDate(&b.datePart) && a.datePart.year != 0 && b.datePart.year != 0) {
        DateTime there = a;
        AddDays(&there, days);
        FUZZ_CHECK(Same(there.datePart, b.datePart));
    }

    const int weekday = Weekday(&a.datePart);
    FUZZ_CHECK(weekday >= 0 && weekday <= 6);
    DateTime shifted = a;
    AddSeconds(&shifted, count);
    (void)SecondsBetween(&a, &b);
    if (IsValidDateTime(&a) && a.datePart.year != 0) {
        FUZZ_CHECK(IsValidDateTime(&shifted));
        // Back by the same count returns to the start, within the year cycle.
        if (count != INT32_MIN) {
            AddSeconds(&shifted, -count);
            FUZZ_CHECK(std::memcmp(&shifted, &a, sizeof(a)) == 0);
        }
    }
    return 0;
}
