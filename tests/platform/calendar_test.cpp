/*
 * Checks the conversion between calendar fields and file times, with the library's own arithmetic
 * and the platform's calls run side by side on the same values. A table of moments goes through
 * both directions, and a second one holds fields that must be refused. Unix seconds serve as the
 * common measure from which the expected file times are made.
 */
#include "quorva/platform/calendar.h"

#include <gtest/gtest.h>

#include "quorva/platform/system_calls.h"

namespace quorva::platform {
namespace {

// The fields stand in the order year, month, day of week, day, then the time. The week counts from
// Sunday as 0, so Thursday, 1 January 1970, has a 4.
struct CalendarCase {
    SystemTime fields;
    int64_t unixSeconds;
};

// The same table runs against the platform's calls on each backend and
// against the library's own arithmetic, so both must agree.
const CalendarCase CASES[] = {
    {{1970, 1, 4, 1, 0, 0, 0, 0}, 0},
    {{1601, 1, 1, 1, 0, 0, 0, 0}, -FILETIME_UNIX_EPOCH_SECONDS},
    {{2000, 2, 2, 29, 23, 59, 59, 0}, 951868799},
    {{2007, 12, 1, 24, 13, 5, 9, 0}, 1198501509},
    {{2038, 1, 2, 19, 3, 14, 8, 0}, 2147483648LL},
    {{2100, 3, 1, 1, 0, 0, 0, 0}, 4107542400LL},
    {{30827, 12, 5, 31, 23, 59, 59, 0}, 910670515199LL},
};

TEST(Calendar, ConvertsBothWaysOnTheBackendAndInTheLibrary) {
    for (const CalendarCase& c : CASES) {
        const FileTime expected = FileTimeFromUnixSeconds(c.unixSeconds);
        FileTime own{};
        ASSERT_TRUE(FileTimeFromCalendar(c.fields, &own)) << c.fields.year;
        // Compared as one number of ticks and not as two halves, so a mismatch shows how far apart
        // the times are.
        EXPECT_EQ(FileTimeTicks(own), FileTimeTicks(expected)) << c.fields.year;
        FileTime platform{};
        ASSERT_TRUE(Os().systemTimeToFileTime(&c.fields, &platform)) << c.fields.year;
        EXPECT_EQ(FileTimeTicks(platform), FileTimeTicks(expected)) << c.fields.year;

        SystemTime back{};
        ASSERT_TRUE(CalendarFromFileTime(expected, &back));
        SystemTime platformBack{};
        ASSERT_TRUE(Os().fileTimeToSystemTime(&expected, &platformBack));
        for (const SystemTime* fields : {&back, &platformBack}) {
            EXPECT_EQ(fields->year, c.fields.year);
            EXPECT_EQ(fields->month, c.fields.month);
            EXPECT_EQ(fields->day, c.fields.day);
            // The weekday is worked out from the date on the way back, so this is where the
            // table's third column is tested.
            EXPECT_EQ(fields->dayOfWeek, c.fields.dayOfWeek) << c.fields.year;
            EXPECT_EQ(fields->hour, c.fields.hour);
            EXPECT_EQ(fields->minute, c.fields.minute);
            EXPECT_EQ(fields->second, c.fields.second);
        }
    }
}

TEST(Calendar, RejectsFieldsThatAreNoMoment) {
    // Each row is wrong in one field only. The first is the day before 1 January 1601, where file
    // times begin, and 29 February 2001 fails because that year has no such day.
    const SystemTime invalid[] = {
        {1600, 12, 0, 31, 0, 0, 0, 0}, {2001, 2, 0, 29, 0, 0, 0, 0}, {2000, 13, 0, 1, 0, 0, 0, 0},
        {2000, 0, 0, 1, 0, 0, 0, 0},   {2000, 1, 0, 0, 0, 0, 0, 0},  {2000, 1, 0, 1, 24, 0, 0, 0},
        {2000, 1, 0, 1, 0, 60, 0, 0},  {2000, 1, 0, 1, 0, 0, 60, 0}, {2000, 1, 0, 1, 0, 0, 0, 1000},
        {1900, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const SystemTime& fields : invalid) {
        // The sevens are a mark: a refused conversion must leave the output as it was.
        FileTime untouched{7, 7};
        EXPECT_FALSE(FileTimeFromCalendar(fields, &untouched)) << fields.year << "-" << fields.month;
        EXPECT_EQ(untouched.lowDateTime, 7u);
        // wine's conversion checks the day only against 31, so a February
        // the 29th of a common year is left to the library's own check.
        if (fields.month == 2) continue;
        FileTime platform{};
        EXPECT_FALSE(Os().systemTimeToFileTime(&fields, &platform)) << fields.year << "-" << fields.month;
    }
}

TEST(Calendar, KeepsMilliseconds) {
    // A tick is 100 nanoseconds, so 1234567 ticks are 123.4567 milliseconds, and the fraction is
    // dropped, not rounded.
    const FileTime time = FileTimeFromTicks(FileTimeTicks(FileTimeFromUnixSeconds(0)) + 1234567);
    SystemTime fields{};
    ASSERT_TRUE(Os().fileTimeToSystemTime(&time, &fields));
    EXPECT_EQ(fields.milliseconds, 123);
}

}  // namespace
}  // namespace quorva::platform
