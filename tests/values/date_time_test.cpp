/*
 * Checks the conversions between second counts, std::tm, SystemTime, FileTime and the packed
 * DateTime, by exact value and often byte for byte. The zone-dependent tests share LOCAL_CASES and
 * run only after the fixture has switched the process to Central European time; CALENDAR_CASES
 * covers the conversions where no zone plays a part. Output records are often filled with junk
 * before a call, so that a field the conversion fails to write shows up. The clock tests replace
 * the currentTime hook of the platform layer and must restore it afterwards, since that hook is
 * shared by the whole process.
 */
#include "quorva/values/date_time.h"

#include <gtest/gtest.h>

#include <cstring>

#include "central_european_time.h"
#include "date_time_values.h"
#include "quorva/platform/system_calls.h"

namespace quorva {
namespace {

using testing::Make;
using testing::Same;
using testing::Show;

using platform::FileTime;
using platform::SystemTime;
using testing::ZoneSupport;

// Looks at raw bytes, so padding inside the record counts too: a std::tm passes only if the whole
// object was cleared, not just its named fields. A size of 0 gives true.
bool IsAllZero(const void* record, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(record);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Moments and their wall-clock reading in Central European time.
struct LocalCase {
    // Seconds since 1970-01-01 00:00 UTC; the field below holds the same moment as a Central
    // European clock shows it.
    TimeValue time;
    DateTime local;
    int dayOfWeek;  // 0 = Sunday
    // Decides the offset from UTC, two hours when true and one hour otherwise.
    // BackToSecondsReadsFieldsAsStandardTime also derives its expected value from it.
    bool summer;  // daylight saving in force
    bool europeanSwitch;  // lies where only the European rules give the right answer
};

// A new row needs its local reading, weekday and summer flag worked out together. For example
// 1213963200 is 12:00 UTC, and with summer time's two hours it reads 14:00. Two rows cross a date
// line through the offset alone: 946681200 is still 23:00 on 31 December 1999 in UTC, and
// 4107540600 is 23:30 on 28 February 2100, a year without a leap day, so the local date is already
// 1 March.
const LocalCase LOCAL_CASES[] = {
    {0, Make(1970, 1, 1, 1, 0, 0), 4, false, false},
    {1198497909, Make(2007, 12, 24, 13, 5, 9), 1, false, false},
    {1213963200, Make(2008, 6, 20, 14, 0, 0), 5, true, false},
    {946681200, Make(2000, 1, 1, 0, 0, 0), 6, false, false},
    // After 2038: a 32-bit count of seconds would have wrapped.
    {2224749600, Make(2040, 7, 1, 12, 0, 0), 0, true, false},
    {4107540600, Make(2100, 3, 1, 0, 30, 0), 1, false, false},
    // Spring forward: 02:00 standard time becomes 03:00 summer time.
    {1206838799, Make(2008, 3, 30, 1, 59, 59), 0, false, true},
    {1206838800, Make(2008, 3, 30, 3, 0, 0), 0, true, true},
    // Fall back: 03:00 summer time becomes 02:00 standard time.
    {1193533199, Make(2007, 10, 28, 2, 59, 59), 0, true, true},
    {1193533200, Make(2007, 10, 28, 2, 0, 0), 0, false, true},
};

class LocalTimeTest : public ::testing::TestWithParam<LocalCase> {
protected:
    // Runs before each case. A skip raised here returns from SetUp and keeps the test body from
    // running, so the bodies may take the zone for granted.
    void SetUp() override {
        const ZoneSupport support = testing::UseCentralEuropeanTime();
        if (support == ZoneSupport::NONE) GTEST_SKIP() << "this platform offers no CET/CEST zone";
        // Partial zone support is enough for the ordinary rows; only rows marked europeanSwitch
        // need the full rules.
        if (GetParam().europeanSwitch && support != ZoneSupport::FULL) {
            GTEST_SKIP() << "zone is " << testing::ZoneSupportName(support)
                         << "; on Windows run with TZ=Europe/Berlin in the host environment";
        }
    }
};

TEST_P(LocalTimeTest, SecondsGiveLocalWallClock) {
    const LocalCase& c = GetParam();
    DateTime value;
    EXPECT_EQ(0, DateTimeFromTimeT(&value, c.time));
    EXPECT_TRUE(Same(c.local, value)) << c.time << ": " << Show(value);

    std::tm fields;
    TmFromTimeT(&fields, c.time);
    // tm_year counts from 1900, so 2007 is stored as 107.
    EXPECT_EQ(c.local.datePart.year - 1900, fields.tm_year) << c.time;
    EXPECT_EQ(c.dayOfWeek, fields.tm_wday) << c.time;
    // A positive tm_isdst means summer time, 0 means standard time and a negative value means
    // unknown, hence the comparison with 0 instead of a plain equality.
    EXPECT_EQ(c.summer, fields.tm_isdst > 0) << c.time;
}

TEST_P(LocalTimeTest, SystemTimeOfSecondsCarriesLocalFieldsAndWeekday) {
    const LocalCase& c = GetParam();
    SystemTime fields;
    SystemTimeFromTimeT(&fields, c.time);
    // The weekday stands between month and day in this record. The order matters because the
    // initializer is positional and the result is compared as raw memory.
    const SystemTime expected = {c.local.datePart.year,
                                 c.local.datePart.month,
                                 static_cast<uint16_t>(c.dayOfWeek),
                                 c.local.datePart.day,
                                 c.local.timePart.hour,
                                 c.local.timePart.minute,
                                 c.local.timePart.second,
                                 0};
    EXPECT_EQ(0, std::memcmp(&expected, &fields, sizeof(fields))) << c.time;
}

TEST_P(LocalTimeTest, FileTimeOfSecondsIsLocalFileTime) {
    const LocalCase& c = GetParam();
    FileTime fileTime;
    // The file time holds the wall-clock reading, not the UTC moment. Second 0 reads 01:00
    // locally, so it becomes 116444736000000000 plus 3600 * 10000000 ticks, which is
    // 116444772000000000.
    EXPECT_EQ(0, TimeTToFileTime(&fileTime, c.time));
    // Read back without a zone change, the fields are the local ones, not UTC.
    SystemTime fields;
    SystemTimeFromFileTime(&fields, &fileTime);
    EXPECT_EQ(c.local.datePart.year, fields.year) << c.time;
    EXPECT_EQ(c.local.datePart.month, fields.month) << c.time;
    EXPECT_EQ(c.local.datePart.day, fields.day) << c.time;
    EXPECT_EQ(c.local.timePart.hour, fields.hour) << c.time;
    EXPECT_EQ(c.local.timePart.minute, fields.minute) << c.time;
    EXPECT_EQ(c.local.timePart.second, fields.second) << c.time;
    EXPECT_EQ(c.dayOfWeek, fields.dayOfWeek) << c.time;
    EXPECT_EQ(0, fields.milliseconds) << c.time;

    DateTime value;
    // This direction must not apply the zone again; a second shift would turn the 01:00 of second
    // 0 into 02:00.
    DateTimeFromFileTime(&value, &fileTime);
    EXPECT_TRUE(Same(c.local, value)) << c.time << ": " << Show(value);
}

TEST_P(LocalTimeTest, BackToSecondsReadsFieldsAsStandardTime) {
    const LocalCase& c = GetParam();
    // Local fields taken as standard time are one hour ahead of UTC, while summer readings are two
    // hours ahead, so a summer moment comes back 3600 seconds late. 1213963200 reads 14:00, is
    // taken as 13:00 UTC and returns as 1213966800. Winter moments return unchanged. The fixed
    // rule also settles the hour that occurs twice in autumn: 02:00:00 on 28 October 2007 means
    // the second pass, 1193533200.
    const TimeValue expected = c.time + (c.summer ? 3600 : 0);

    FileTime fileTime;
    TimeTToFileTime(&fileTime, c.time);
    TimeValue fromFileTime = 0;
    EXPECT_EQ(0, TimeTFromFileTime(&fromFileTime, &fileTime));
    EXPECT_EQ(expected, fromFileTime) << c.time;

    SystemTime fields;
    SystemTimeFromTimeT(&fields, c.time);
    TimeValue fromSystemTime = 0;
    TimeTFromSystemTime(&fromSystemTime, &fields);
    EXPECT_EQ(expected, fromSystemTime) << c.time;

    // Even a record that says "summer" is read as standard time.
    std::tm local;
    TmFromTimeT(&local, c.time);
    TimeValue fromTm = 0;
    TimeTFromTm(&fromTm, &local);
    EXPECT_EQ(expected, fromTm) << c.time;
}

INSTANTIATE_TEST_SUITE_P(CentralEuropeanTime, LocalTimeTest, ::testing::ValuesIn(LOCAL_CASES));

// Pins the memory layout: the date part fills bytes 0 to 3 and the time part bytes 4 to 7. Code
// that copies or compares the value as raw bytes depends on it.
TEST(DateTimeTest, IsEightBytesDateFirst) {
    DateTime value = Make(2007, 12, 24, 13, 5, 9);
    unsigned char bytes[8];
    std::memcpy(bytes, &value, sizeof(bytes));
    EXPECT_EQ(0, std::memcmp(bytes, &value.datePart, 4));
    EXPECT_EQ(0, std::memcmp(bytes + 4, &value.timePart, 4));
}

TEST(DateTimeTest, NegativeSecondsGiveEmptyValues) {
    // The nearest negative second, a whole day and the smallest 64-bit value, so the check for
    // negative input must come before arithmetic that could overflow.
    for (TimeValue time : {TimeValue{-1}, TimeValue{-86400}, TimeValue{INT64_MIN}}) {
        DateTime value = Make(1, 2, 3, 4, 5, 6);
        DateTimeFromTimeT(&value, time);
        EXPECT_TRUE(IsAllZero(&value, sizeof(value))) << time;

        std::tm fields;
        std::memset(&fields, 0x55, sizeof(fields));
        TmFromTimeT(&fields, time);
        EXPECT_TRUE(IsAllZero(&fields, sizeof(fields))) << time;

        SystemTime system;
        std::memset(&system, 0x55, sizeof(system));
        SystemTimeFromTimeT(&system, time);
        // This is the all-zero std::tm carried over field by field: year 0 + 1900, month 0 + 1,
        // day and weekday 0. The record is therefore not all zero, unlike the two results above.
        const SystemTime expected = {1900, 1, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(0, std::memcmp(&expected, &system, sizeof(system))) << time;

        // Day 0 is no real date: the file time is left at 0, not at garbage.
        FileTime fileTime{0x1234, 0x5678};
        TimeTToFileTime(&fileTime, time);
        EXPECT_EQ(0u, fileTime.lowDateTime) << time;
        EXPECT_EQ(0u, fileTime.highDateTime) << time;
    }
}

TEST(DateTimeTest, FromTmWithoutRecordIsEmpty) {
    DateTime value = Make(2007, 12, 24, 13, 5, 9);
    // Make leaves the reserved byte 0, so it is set here to prove that clearing reaches it too.
    value.timePart.reserved = 7;
    EXPECT_EQ(0, DateTimeFromTm(&value, nullptr));
    EXPECT_TRUE(IsAllZero(&value, sizeof(value)));
}

TEST(DateTimeTest, FromTmKeepsFieldWidths) {
    struct Case {
        int tmYear, tmMon, tmMday, tmHour, tmMin, tmSec;
        DateTime expected;
    };
    const Case cases[] = {
        {107, 11, 24, 13, 5, 9, Make(2007, 12, 24, 13, 5, 9)},
        {200, 0, 1, 0, 0, 0, Make(2100, 1, 1, 0, 0, 0)},
        // Out-of-range fields are copied, cut to the field's width.
        {-1900, 12, 32, 24, 60, 61, Make(0, 13, 32, 24, 60, 61)},
        {65536 + 100, 255, 256 + 5, 256 + 1, -1, 300, Make(2000, 0, 5, 1, 255, 44)},
    };
    for (const Case& c : cases) {
        std::tm fields;
        std::memset(&fields, 0, sizeof(fields));
        fields.tm_year = c.tmYear;
        fields.tm_mon = c.tmMon;
        fields.tm_mday = c.tmMday;
        fields.tm_hour = c.tmHour;
        fields.tm_min = c.tmMin;
        fields.tm_sec = c.tmSec;
        // The weekday, day of the year and summer flag have no place in a DateTime. They are set
        // to non-zero values to show that they do not affect the result, in particular that
        // tm_isdst moves no hour.
        fields.tm_wday = 3;
        fields.tm_yday = 100;
        fields.tm_isdst = 1;
        DateTime value;
        // Same compares the reserved byte as well, so the conversion has to write a 0 over this
        // filler.
        std::memset(&value, 0xEE, sizeof(value));
        DateTimeFromTm(&value, &fields);
        EXPECT_TRUE(Same(c.expected, value)) << c.tmYear << ": " << Show(value);
    }
}

TEST(DateTimeTest, TmAndSystemTimeMapFieldByField) {
    // The 987 milliseconds have no counterpart in std::tm. They are lost on the way there, and the
    // way back yields 0.
    const SystemTime system = {2007, 12, 1, 24, 13, 5, 9, 987};
    std::tm fields;
    std::memset(&fields, 0x55, sizeof(fields));
    TmFromSystemTime(&fields, &system);
    EXPECT_EQ(107, fields.tm_year);
    EXPECT_EQ(11, fields.tm_mon);
    EXPECT_EQ(24, fields.tm_mday);
    EXPECT_EQ(13, fields.tm_hour);
    EXPECT_EQ(5, fields.tm_min);
    EXPECT_EQ(9, fields.tm_sec);
    EXPECT_EQ(1, fields.tm_wday);
    EXPECT_EQ(0, fields.tm_yday);
    EXPECT_EQ(0, fields.tm_isdst);

    // Neither value may show in the SystemTime: the hour has to stay 13 although the summer flag
    // is set.
    fields.tm_yday = 357;
    fields.tm_isdst = 1;
    SystemTime back;
    std::memset(&back, 0x55, sizeof(back));
    SystemTimeFromTm(&back, &fields);
    const SystemTime expected = {2007, 12, 1, 24, 13, 5, 9, 0};
    EXPECT_EQ(0, std::memcmp(&expected, &back, sizeof(back)));

    DateTime value;
    DateTimeFromSystemTime(&value, &system);
    EXPECT_TRUE(Same(Make(2007, 12, 24, 13, 5, 9), value)) << Show(value);
}

// File time <-> calendar fields, no zone involved: the same on every backend.
struct CalendarCase {
    // Steps of 100 nanoseconds since 1601-01-01 00:00, so one millisecond is 10000 ticks.
    uint64_t ticks;
    SystemTime fields;
};

const CalendarCase CALENDAR_CASES[] = {
    {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
    {116444736000000000ull, {1970, 1, 4, 1, 0, 0, 0, 0}},
    {128429715091230000ull, {2007, 12, 1, 24, 12, 5, 9, 123}},
    {125911584000000000ull, {2000, 1, 6, 1, 0, 0, 0, 0}},
    {126360864000000000ull, {2001, 6, 1, 4, 0, 0, 0, 0}},
    {128488031990000000ull, {2008, 2, 5, 29, 23, 59, 59, 0}},
    {157783680000000000ull, {2100, 12, 5, 31, 0, 0, 0, 0}},
};

TEST(DateTimeTest, FileTimeAndSystemTimeConvertWithoutZone) {
    for (const CalendarCase& c : CALENDAR_CASES) {
        // FileTime stores the count as two 32-bit halves; the cast keeps the low half and the
        // shift brings down the high one.
        const FileTime fileTime{static_cast<uint32_t>(c.ticks), static_cast<uint32_t>(c.ticks >> 32)};
        SystemTime fields;
        SystemTimeFromFileTime(&fields, &fileTime);
        EXPECT_EQ(0, std::memcmp(&c.fields, &fields, sizeof(fields)))
            << c.ticks << " gave " << fields.year << "-" << fields.month << "-" << fields.day << " " << fields.hour
            << ":" << fields.minute << ":" << fields.second << "." << fields.milliseconds << " wd " << fields.dayOfWeek;

        // Starts non-zero because the first row expects 0 in both halves, which an untouched zero
        // record would also satisfy.
        FileTime back{1, 1};
        FileTimeFromSystemTime(&back, &c.fields);
        EXPECT_EQ(fileTime.lowDateTime, back.lowDateTime) << c.ticks;
        EXPECT_EQ(fileTime.highDateTime, back.highDateTime) << c.ticks;
    }
}

TEST(DateTimeTest, FileTimeOfFieldsThatAreNoMomentIsZero) {
    // Each row breaks one field: month 13 or 0, 29 February in a common year, 31 April, day 0, the
    // day before the 1601 epoch, then hour, minute, second and millisecond one past their maximum.
    const SystemTime rejected[] = {
        {2007, 13, 0, 1, 0, 0, 0, 0},   {2007, 0, 0, 1, 0, 0, 0, 0},  {2007, 2, 0, 29, 0, 0, 0, 0},
        {2007, 4, 0, 31, 0, 0, 0, 0},   {2007, 1, 0, 0, 0, 0, 0, 0},  {1600, 12, 0, 31, 0, 0, 0, 0},
        {2007, 1, 0, 1, 24, 0, 0, 0},   {2007, 1, 0, 1, 0, 60, 0, 0}, {2007, 1, 0, 1, 0, 0, 60, 0},
        {2007, 1, 0, 1, 0, 0, 0, 1000},
    };
    for (const SystemTime& fields : rejected) {
        FileTime fileTime{0xAAAA, 0xBBBB};
        // The return value is 0 even for rejected fields, so a caller has only the zeroed file
        // time to go by. That is also the valid result for 1601-01-01 00:00.
        EXPECT_EQ(0, FileTimeFromSystemTime(&fileTime, &fields));
        EXPECT_EQ(0u, fileTime.lowDateTime) << fields.year << "-" << fields.month << "-" << fields.day;
        EXPECT_EQ(0u, fileTime.highDateTime);
    }
}

TEST(DateTimeTest, FileTimeBeyondThePlatformRangeGivesZeroFields) {
    const FileTime huge{0xFFFFFFFFu, 0xFFFFFFFFu};
    SystemTime fields;
    std::memset(&fields, 0x55, sizeof(fields));
    SystemTimeFromFileTime(&fields, &huge);
    EXPECT_TRUE(IsAllZero(&fields, sizeof(fields)));
}

TEST(DateTimeTest, FileTimeFromTmUsesFieldsAsTheyAre) {
    std::tm fields;
    std::memset(&fields, 0, sizeof(fields));
    fields.tm_year = 107;
    fields.tm_mon = 11;
    fields.tm_mday = 24;
    fields.tm_hour = 12;
    fields.tm_min = 5;
    fields.tm_sec = 9;
    fields.tm_isdst = 1;
    FileTime fileTime;
    FileTimeFromTm(&fileTime, &fields);
    // Widening the high half before the shift is essential, since shifting a 32-bit value by 32 is
    // undefined.
    const uint64_t ticks = (static_cast<uint64_t>(fileTime.highDateTime) << 32) | fileTime.lowDateTime;
    // The same moment as the 12:05:09.123 row of CALENDAR_CASES less its 1230000 ticks of
    // milliseconds. Honouring tm_isdst would move the count by an hour, 36000000000 ticks.
    EXPECT_EQ(128429715090000000ull, ticks);

    std::tm back;
    TmFromFileTime(&back, &fileTime);
    EXPECT_EQ(107, back.tm_year);
    EXPECT_EQ(11, back.tm_mon);
    EXPECT_EQ(24, back.tm_mday);
    EXPECT_EQ(12, back.tm_hour);
    // The source record had tm_wday 0, so this Monday is worked out from the date.
    EXPECT_EQ(1, back.tm_wday);
    EXPECT_EQ(0, back.tm_isdst);
}

// A clock that stands still and counts how often it is read.
class FixedClock : public ::testing::Test {
protected:
    // Static because Read is installed as a hook without an object and can reach only static
    // state. SetUp resets reads but not now, so a test sets now itself.
    static TimeValue now;
    static int reads;
    static int64_t Read() {
        ++reads;
        return now;
    }
    void SetUp() override {
        reads = 0;
        platform::Os().currentTime = &FixedClock::Read;
    }
    // Puts the real calls back so that later tests, such as RealClockGivesAPlausibleValue, do not
    // see the fixed clock.
    void TearDown() override { platform::RestoreSystemCalls(); }
};
TimeValue FixedClock::now = 0;
int FixedClock::reads = 0;

TEST_F(FixedClock, NowIsTheLocalReadingOfTheClock) {
    for (TimeValue time : {TimeValue{1198497909}, TimeValue{1213963200}, TimeValue{2224749600}}) {
        now = time;
        reads = 0;
        DateTime expected;
        // The expectation comes from the library's own conversion, so this test holds in whatever
        // zone the process is in at the time.
        DateTimeFromTimeT(&expected, time);
        DateTime value;
        EXPECT_EQ(0, DateTimeNow(&value));
        EXPECT_TRUE(Same(expected, value)) << time << ": " << Show(value);
        // A single read keeps date and time from the same moment; two reads could fall on either
        // side of midnight.
        EXPECT_EQ(1, reads);

        DatePart date;
        TimePart clock;
        EXPECT_EQ(0, DateNow(&date));
        EXPECT_EQ(0, TimeNow(&clock));
        EXPECT_EQ(3, reads) << "DateNow and TimeNow read the clock once each";
        EXPECT_EQ(0, std::memcmp(&expected.datePart, &date, sizeof(date)));
        EXPECT_EQ(0, std::memcmp(&expected.timePart, &clock, sizeof(clock)));
    }
}

// Runs against the system clock, so it can only check loose bounds and the reserved byte.
TEST(DateTimeTest, RealClockGivesAPlausibleValue) {
    DateTime value;
    DateTimeNow(&value);
    EXPECT_GE(value.datePart.year, 2020);
    EXPECT_GE(value.datePart.month, 1);
    EXPECT_LE(value.datePart.month, 12);
    EXPECT_EQ(0, value.timePart.reserved);
}

}  // namespace
}  // namespace quorva
