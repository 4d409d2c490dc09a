/*
 * Pins down calendar arithmetic, validity checks and conversions of DateTime, mostly with tables
 * of inputs and exact results. The tables cover leap years, the wrap of the 16-bit year and the
 * 8-bit fields, and counts at the ends of the 32-bit range. Conversions that depend on the time
 * zone first ask for Central European time and skip when there is none. Tests that need a fixed
 * offset or a silent sleep replace entries of the process-wide platform::Os() table and must
 * restore them, or later tests would run on the replacements.
 */
#include "quorva/values/date_arithmetic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "central_european_time.h"
#include "date_time_values.h"
#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"

namespace quorva {
namespace {

using testing::Make;
using testing::Same;
using testing::Show;

// The century rule shows in 1900 (28 days) against 2000 (29), and year 0 counts as a leap year. A
// month outside 1..12 is answered with 31, which the day counting and stepping below build on.
TEST(DaysInMonthTest, MonthLengths) {
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {{1900, 2, 28},  {2000, 2, 29},  {2008, 2, 29}, {2007, 2, 28},  {0, 2, 29},
                          {2007, 4, 30},  {2007, 6, 30},  {2007, 9, 30}, {2007, 11, 30}, {2007, 1, 31},
                          {2007, 12, 31}, {2007, 13, 31}, {2007, 0, 31}, {2007, 255, 31}};
    for (const Case& c : cases) {
        const DatePart date = {static_cast<uint16_t>(c.year), static_cast<uint8_t>(c.month), 1};
        EXPECT_EQ(c.days, DaysInMonth(&date)) << c.year << "-" << c.month;
    }
}

// The result is b minus a, so it is negative when b is earlier. From day 5 of month 0 it takes 27
// days to reach 1 January (31 - 5 + 1), then 31 + 28 to reach 1 March, 86 in all.
TEST(DaysBetweenTest, CountsCalendarDays) {
    struct Case {
        DateTime a, b;
        int days;
    };
    const Case cases[] = {
        {Make(2007, 12, 24), Make(2008, 1, 1), 8},
        {Make(2008, 1, 1), Make(2007, 12, 24), -8},
        {Make(2007, 12, 24, 23), Make(2007, 12, 24, 1), 0},  // times are not read
        {Make(2008, 2, 28), Make(2008, 3, 1), 2},
        {Make(1900, 2, 28), Make(1900, 3, 1), 1},
        {Make(1970, 1, 1), Make(2038, 1, 19), 24855},
        {Make(1, 1, 1), Make(9999, 12, 31), 3652058},
        {Make(0, 1, 1), Make(65535, 12, 31), 23936531},
        // Fields outside their ranges count on from the month's first day.
        {Make(2007, 1, 1), Make(2007, 1, 40), 39},
        {Make(2007, 3, 0), Make(2007, 3, 1), 1},
        {Make(2007, 0, 5), Make(2007, 3, 1), 86},  // month 0: 31 days before January
        {Make(2007, 13, 1), Make(2008, 2, 1), 62},  // month 13: 31 days before next January
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.days, DaysBetween(&c.a, &c.b)) << Show(c.a) << " -> " << Show(c.b);
    }
}

TEST(DaysBetweenTest, EndsForEveryMonthAndYear) {
    // Months outside 1..12 in the later date, and the last year: each call
    // ends at once and the count is antisymmetric.
    for (int month : {0, 13, 200, 255}) {
        // 65535 is the last year the 16-bit field holds. A loop that waits for the year to pass it
        // would never end, since the next year is 0.
        for (int year : {0, 2007, 65535}) {
            const DateTime a = Make(2007, 5, 5);
            const DateTime b = Make(year, month, 17);
            EXPECT_EQ(DaysBetween(&a, &b), -DaysBetween(&b, &a)) << year << "-" << month;
        }
    }
    const DateTime first = Make(0, 0, 0);
    const DateTime last = Make(65535, 255, 255, 255, 255, 255);
    // A lower bound is enough here: the valid span from year 0 to year 65535 is already 23936531
    // days, and the odd months and days at both ends shift it only a little.
    EXPECT_GT(DaysBetween(&first, &last), 23900000);
}

// The last row is the largest result an int holds: 24855 days * 86400 = 2147472000, plus 11647
// seconds for 03:14:07, gives 2147483647.
TEST(SecondsBetweenTest, DaysAndTimesOfDay) {
    struct Case {
        DateTime a, b;
        int seconds;
    };
    const Case cases[] = {
        {Make(2007, 12, 31, 23, 59, 59), Make(2008, 1, 1, 0, 0, 0), 1},
        {Make(2008, 1, 1, 0, 0, 0), Make(2007, 12, 31, 23, 59, 59), -1},
        {Make(2007, 12, 24, 13, 5, 9), Make(2007, 12, 25, 13, 5, 9), 86400},
        {Make(1970, 1, 1), Make(2038, 1, 19, 3, 14, 7), 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.seconds, SecondsBetween(&c.a, &c.b)) << Show(c.a) << " -> " << Show(c.b);
    }
}

// AddDays changes the value in place and leaves the time of day alone. Month 0 going down becomes
// 255 with the year unchanged, because the year steps back only from month 1.
TEST(AddDaysTest, MovesByCalendarDays) {
    struct Case {
        DateTime start;
        int count;
        DateTime result;
    };
    const Case cases[] = {
        {Make(2008, 1, 1, 12, 30, 15), -1, Make(2007, 12, 31, 12, 30, 15)},
        {Make(2007, 2, 28), 1, Make(2007, 3, 1)},
        {Make(2008, 2, 28), 1, Make(2008, 2, 29)},
        {Make(2007, 12, 24), 8, Make(2008, 1, 1)},
        {Make(2007, 12, 24), 0, Make(2007, 12, 24)},
        {Make(1970, 1, 1), 24855, Make(2038, 1, 19)},
        {Make(2038, 1, 19), -24855, Make(1970, 1, 1)},
        {Make(65535, 12, 31), 1, Make(0, 1, 1)},  // the 16-bit year wraps
        {Make(0, 1, 1), -1, Make(65535, 12, 31)},
        // Fields outside their ranges are stepped as they are.
        {Make(2007, 2, 30), 1, Make(2007, 3, 1)},
        {Make(2007, 13, 5), 1, Make(2007, 13, 6)},
        {Make(2007, 13, 31), 1, Make(2008, 1, 1)},
        {Make(2007, 3, 0), 1, Make(2007, 3, 1)},
        {Make(2007, 3, 0), -1, Make(2007, 3, 255)},  // the 8-bit day wraps going down from 0
        {Make(2007, 0, 1), -1, Make(2007, 255, 31)},
    };
    for (const Case& c : cases) {
        // A copy, since the call overwrites its argument and the failure text still shows the
        // start.
        DateTime value = c.start;
        EXPECT_EQ(0, AddDays(&value, c.count));
        EXPECT_TRUE(Same(c.result, value)) << Show(c.start) << " + " << c.count << " gave " << Show(value);
    }
}

TEST(AddDaysTest, HugeCountsEndAndAreUndoneExactly) {
    // INT32_MIN itself is left out because its negation does not fit an int. A full round of the
    // 65536 years is 23936532 days, so INT32_MAX passes through the whole range 89 times before it
    // stops, and going back must wrap just as often.
    for (int count : {INT32_MAX, INT32_MIN + 1, 123456789, -987654321}) {
        DateTime value = Make(2007, 12, 24, 13, 5, 9);
        AddDays(&value, count);
        EXPECT_TRUE(IsValidDateTime(&value)) << count;
        AddDays(&value, -count);
        EXPECT_TRUE(Same(Make(2007, 12, 24, 13, 5, 9), value)) << count << ": " << Show(value);
    }
}

// 3723 seconds are 1 h 2 min 3 s, so 13:05:09 becomes 14:07:12, and midnight less the same amount
// becomes 22:57:57 on the day before. The last row uses INT32_MIN, which has no positive
// counterpart in 32 bits, so a way down that negates the count first would overflow there.
TEST(AddSecondsTest, CarriesIntoMinutesHoursAndDays) {
    struct Case {
        DateTime start;
        int count;
        DateTime result;
    };
    const Case cases[] = {
        {Make(2007, 12, 31, 23, 59, 59), 1, Make(2008, 1, 1, 0, 0, 0)},
        {Make(2008, 3, 1, 0, 0, 0), -1, Make(2008, 2, 29, 23, 59, 59)},
        {Make(2007, 12, 24, 13, 5, 9), 86400, Make(2007, 12, 25, 13, 5, 9)},
        {Make(2007, 12, 24, 13, 5, 9), -86400, Make(2007, 12, 23, 13, 5, 9)},
        {Make(2007, 12, 24, 13, 5, 9), 0, Make(2007, 12, 24, 13, 5, 9)},
        {Make(2007, 12, 24, 13, 5, 9), 3723, Make(2007, 12, 24, 14, 7, 12)},
        {Make(2007, 12, 24, 0, 0, 0), -3723, Make(2007, 12, 23, 22, 57, 57)},
        {Make(1970, 1, 1), INT32_MAX, Make(2038, 1, 19, 3, 14, 7)},
        {Make(2038, 1, 19, 3, 14, 8), INT32_MIN, Make(1970, 1, 1)},
    };
    for (const Case& c : cases) {
        DateTime value = c.start;
        EXPECT_EQ(0, AddSeconds(&value, c.count));
        EXPECT_TRUE(Same(c.result, value)) << Show(c.start) << " + " << c.count << "s gave " << Show(value);
    }
}

// The numbers run from 0 for Monday to 6 for Sunday, unlike tm_wday. 2100 is no leap year; taking
// it for one would move 1 March on by a day.
TEST(WeekdayTest, MondayIsZero) {
    struct Case {
        int year, month, day, weekday;
    };
    const Case cases[] = {{2005, 9, 19, 0}, {2007, 12, 24, 0}, {2008, 2, 29, 4}, {2005, 9, 18, 6},
                          {1970, 1, 1, 3},  {2000, 1, 1, 5},   {1601, 1, 1, 0},  {2100, 3, 1, 0}};
    for (const Case& c : cases) {
        const DatePart date = {static_cast<uint16_t>(c.year), static_cast<uint8_t>(c.month),
                               static_cast<uint8_t>(c.day)};
        EXPECT_EQ(c.weekday, Weekday(&date)) << c.year << "-" << c.month << "-" << c.day;
    }
}

// The all-zero date is the empty value and passes, but a zero month or day next to a real year
// does not. Date and time are judged apart, and the combined check has to agree with both.
TEST(ValidityTest, DatesAndTimes) {
    struct Case {
        DateTime value;
        bool date, time;
    };
    const Case cases[] = {
        {Make(0, 0, 0), true, true},
        {Make(2008, 2, 29), true, true},
        {Make(2007, 2, 29), false, true},
        {Make(2007, 0, 5), false, true},
        {Make(2007, 5, 0), false, true},
        {Make(0, 1, 1), true, true},  // the year is not tested
        {Make(2007, 13, 1), false, true},
        {Make(2007, 1, 1, 23, 59, 59), true, true},
        {Make(2007, 1, 1, 24, 0, 0), true, false},
        {Make(2007, 1, 1, 0, 60, 0), true, false},
        {Make(2007, 1, 1, 0, 0, 60), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date, IsValidDate(&c.value.datePart)) << Show(c.value);
        EXPECT_EQ(c.time, IsValidTime(&c.value.timePart)) << Show(c.value);
        EXPECT_EQ(c.date && c.time, IsValidDateTime(&c.value)) << Show(c.value);
    }
}

// tm counts years from 1900 and months from 0, so 2007-12 becomes 107 and 11. Its weekday starts
// at Sunday: Weekday's 6 turns into 0 and its 0 into 1. The day of the year is not worked out; 0
// is written there even for 23 December.
TEST(ConversionTest, TmFromDateTimeCarriesWeekday) {
    std::tm fields;
    const DateTime sunday = Make(2007, 12, 23, 13, 5, 9);
    TmFromDateTime(&fields, &sunday);
    EXPECT_EQ(0, fields.tm_wday);
    EXPECT_EQ(107, fields.tm_year);
    EXPECT_EQ(11, fields.tm_mon);
    EXPECT_EQ(23, fields.tm_mday);
    EXPECT_EQ(13, fields.tm_hour);
    EXPECT_EQ(5, fields.tm_min);
    EXPECT_EQ(9, fields.tm_sec);
    EXPECT_EQ(0, fields.tm_yday);
    EXPECT_EQ(0, fields.tm_isdst);
    const DateTime monday = Make(2007, 12, 24);
    TmFromDateTime(&fields, &monday);
    EXPECT_EQ(1, fields.tm_wday);

    platform::SystemTime system;
    SystemTimeFromDateTime(&system, &monday);
    // The third member is the weekday, again counted from Sunday, so Monday is 1. Comparing the
    // bytes also requires the milliseconds to be written as 0.
    const platform::SystemTime expected = {2007, 12, 1, 24, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(&expected, &system, sizeof(system)));

    platform::FileTime fileTime;
    const DateTime value = Make(2007, 12, 24, 12, 5, 9);
    FileTimeFromDateTime(&fileTime, &value);
    // A file time counts steps of 100 ns from 1601, taken here without a zone shift: (1198497909 +
    // 11644473600) * 10000000. The two 32-bit halves are joined before comparing.
    EXPECT_EQ(128429715090000000ull, (static_cast<uint64_t>(fileTime.highDateTime) << 32) | fileTime.lowDateTime);
    const DateTime invalid = Make(2007, 2, 30);
    FileTimeFromDateTime(&fileTime, &invalid);
    // 30 February is no date, and the answer is a file time of zero. The OR is 0 only if both
    // halves are.
    EXPECT_EQ(0u, fileTime.lowDateTime | fileTime.highDateTime);
}

TEST(ConversionTest, TimeTFromDateTimeReadsStandardTime) {
    // SEASONS_ONLY is good enough: the dates below lie far from the days on which summer time
    // starts or ends.
    if (testing::UseCentralEuropeanTime() == testing::ZoneSupport::NONE) {
        GTEST_SKIP() << "this platform offers no CET/CEST zone";
    }
    struct Case {
        DateTime value;
        TimeValue time;
    };
    // 13:05:09 in winter is 12:05:09 UTC. In June 14:00 on the clock is 12:00 UTC, but read at the
    // winter offset of one hour it becomes 13:00 UTC, hence the 3600 added.
    const Case cases[] = {
        {Make(2007, 12, 24, 13, 5, 9), 1198497909},
        {Make(1970, 1, 1, 1, 0, 0), 0},
        {Make(2008, 6, 20, 14, 0, 0), 1213963200 + 3600},  // summer fields read as winter time
    };
    for (const Case& c : cases) {
        TimeValue time = 0;
        EXPECT_EQ(0, TimeTFromDateTime(&time, &c.value));
        EXPECT_EQ(c.time, time) << Show(c.value);
    }
}

// A clock and a zone that stand still: the local-time conversion is replaced
// by a fixed offset from UTC.
class FixedOffset : public ::testing::Test {
protected:
    // Static because LocalTime is called without an object; a test sets it before the call that
    // reads it.
    static int offsetSeconds;
    static bool LocalTime(int64_t time, std::tm* fields) {
        // The offset is added first and the sum is then split up as if it were UTC: with 3600,
        // 12:05:09 UTC comes out as 13:05:09 local time.
        const platform::FileTime shifted = platform::FileTimeFromUnixSeconds(time + offsetSeconds);
        platform::SystemTime calendar;
        platform::CalendarFromFileTime(shifted, &calendar);
        TmFromSystemTime(fields, &calendar);
        return true;
    }
    static int64_t Now() { return 1198497909; }  // 2007-12-24 12:05:09 UTC
    void SetUp() override {
        platform::Os().localTime = &FixedOffset::LocalTime;
        platform::Os().currentTime = &FixedOffset::Now;
    }
    // Runs after a failed expectation as well, so the fixed clock does not outlast the test.
    void TearDown() override { platform::RestoreSystemCalls(); }
};
int FixedOffset::offsetSeconds = 0;

// Half-hour zones show the direction of rounding: 19800 seconds are 5.5 hours and give 5, and
// -19800 gives -5, where rounding down would give -6.
TEST_F(FixedOffset, UtcOffsetHoursCutsTowardsZero) {
    struct Case {
        int offsetSeconds, hours;
    };
    const Case cases[] = {{3600, 1}, {7200, 2},   {5 * 3600 + 1800, 5}, {-5 * 3600 - 1800, -5},
                          {0, 0},    {-3600, -1}, {14 * 3600, 14},      {-12 * 3600, -12}};
    for (const Case& c : cases) {
        offsetSeconds = c.offsetSeconds;
        EXPECT_EQ(c.hours, UtcOffsetHours()) << c.offsetSeconds;
    }
}

TEST(UtcOffsetHoursTest, CentralEuropeanTimeNow) {
    if (testing::UseCentralEuropeanTime() == testing::ZoneSupport::NONE) {
        GTEST_SKIP() << "this platform offers no CET/CEST zone";
    }
    const int hours = UtcOffsetHours();
    // The real clock is used, so the answer depends on the season in which the test runs.
    EXPECT_TRUE(hours == 1 || hours == 2) << hours;
}

TEST(WaitTest, SleepsThroughThePlatform) {
    // Static, because the replacement for sleep captures nothing. They keep their values between
    // runs, so they are set to 0 again when the test is repeated in one process.
    static uint32_t slept;
    static int calls;
    slept = 0;
    calls = 0;
    platform::Os().sleep = [](uint32_t milliseconds) {
        slept += milliseconds;
        ++calls;
    };
    EXPECT_EQ(0, Wait(250));
    // A negative wait must return without sleeping: turned into the unsigned argument of sleep, -5
    // would be 4294967291 ms, more than 49 days.
    EXPECT_EQ(0, Wait(-5));
    EXPECT_EQ(0, Wait(0));
    // Restored before the checks, and before the last Wait, which is meant to reach the real
    // sleep.
    platform::RestoreSystemCalls();
    EXPECT_EQ(250u, slept);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, Wait(1));  // the real sleep
}

}  // namespace
}  // namespace quorva
