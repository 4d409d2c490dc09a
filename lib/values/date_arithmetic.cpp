/*
 * Does date arithmetic by turning a date into a day number counted from 1 January of year 0,
 * calculating there and turning the result back into year, month and day. Differences need only
 * the first half of that path; AddDays uses both, after stepping a date that is not real until it
 * is one. AddSeconds settles the time of day first and hands whole days to AddDays. The
 * conversions out of a DateTime start by filling a std::tm, whose weekday comes from the same day
 * numbers.
 */
#include "quorva/values/date_arithmetic.h"

#include <cstring>

#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthDays(int64_t year, int month) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 31;
    }
}

// Days from 1 January of year 0 to 1 January of year (year >= 0).
constexpr int64_t YearStart(int64_t year) {
    // The three quotients count the leap years before the given year, rounded up because year 0 is
    // itself one. Year 1 gives 365 + 1 - 1 + 1 = 366, the length of year 0.
    return year * 365 + (year + 3) / 4 - (year + 99) / 100 + (year + 399) / 400;
}

// Days in the years 0 to 65535: the 16-bit year wraps after them.
constexpr int64_t DAYS_IN_YEAR_CYCLE = YearStart(65536);
static_assert(DAYS_IN_YEAR_CYCLE == 65536LL * 365 + 15892, "leap days of years 0 to 65535");

// Days from 1 January of year 0 to the first day of the month, for months
// 1 to 12.
int64_t MonthStart(int64_t year, int month) {
    static constexpr int BEFORE[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The table holds common years, so the leap day is added from March on: 1 March 2008 lies 59 +
    // 1 days after 1 January.
    return YearStart(year) + BEFORE[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

// The day number of a date on a line where consecutive real dates differ by
// one; months outside 1..12 are the 31-day months just before the following
// January (see DaysBetween).
int64_t DayNumber(const DatePart& date) {
    int64_t first;
    if (date.month == 0) {
        first = MonthStart(date.year, 1) - 31;
    } else if (date.month > 12) {
        // All months above 12 share one start: month 13 or 20 of 2007 begins at the number of 1
        // December 2007, so its day 31 is followed by 1 January 2008.
        first = MonthStart(int64_t{date.year} + 1, 1) - 31;
    } else {
        first = MonthStart(date.year, date.month);
    }
    return first + date.day - 1;
}

bool IsNormal(const DatePart& date) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= MonthDays(date.year, date.month);
}

// The date of a day number within the year cycle (0 .. DAYS_IN_YEAR_CYCLE - 1).
DatePart DateOfDayNumber(int64_t number) {
    // 146097 days make 400 years; the estimate is off by a year at most.
    int64_t year = number * 400 / 146097;
    while (year > 0 && YearStart(year) > number) --year;
    while (YearStart(year + 1) <= number) ++year;
    // Whole months are taken off the days left in the year. Number 60 falls in year 0: 60 - 31
    // leaves 29, which February of that leap year uses up, so the result is 1 March.
    int64_t rest = number - YearStart(year);
    int month = 1;
    while (rest >= MonthDays(year, month)) {
        rest -= MonthDays(year, month);
        ++month;
    }
    return DatePart{static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(rest + 1)};
}

void StepForward(DatePart* date) {
    ++date->day;
    if (date->day > MonthDays(date->year, date->month)) {
        date->day = 1;
        ++date->month;
        if (date->month > 12) {
            date->month = 1;
            ++date->year;
        }
    }
}

void StepBackward(DatePart* date) {
    --date->day;
    if (date->day == 0) {
        --date->month;
        if (date->month == 0) {
            date->month = 12;
            --date->year;
        }
        date->day = static_cast<uint8_t>(MonthDays(date->year, date->month));
    }
}

}  // namespace

int DaysInMonth(const DatePart* date) { return MonthDays(date->year, date->month); }

int DaysBetween(const DateTime* a, const DateTime* b) {
    return static_cast<int>(DayNumber(b->datePart) - DayNumber(a->datePart));
}

int SecondsBetween(const DateTime* a, const DateTime* b) {
    // Unsigned arithmetic makes long spans wrap instead of overflowing a signed int. From 23:59:59
    // to 00:00:01 on the next day it gives 86400 + 1 - 86399 = 2.
    const uint32_t days = static_cast<uint32_t>(DaysBetween(a, b));
    const uint32_t aSeconds = a->timePart.hour * 3600u + a->timePart.minute * 60u + a->timePart.second;
    const uint32_t bSeconds = b->timePart.hour * 3600u + b->timePart.minute * 60u + b->timePart.second;
    return static_cast<int>(days * 86400u + bSeconds - aSeconds);
}

int AddDays(DateTime* value, int count) {
    DatePart& date = value->datePart;
    int64_t remaining = count;
    // Fields outside their ranges are stepped one day at a time until they
    // are a real date (a few thousand steps at most); from there on the day
    // numbers of the calendar give the same result at once.
    while (remaining > 0 && !IsNormal(date)) {
        StepForward(&date);
        --remaining;
    }
    while (remaining < 0 && !IsNormal(date)) {
        StepBackward(&date);
        ++remaining;
    }
    // The date may still be unreal here when the count ran out during the stepping; returning now
    // keeps the stepped fields instead of normalising them.
    if (remaining == 0) return 0;
    int64_t number = DayNumber(date) + remaining;
    // A count can span many year cycles, so a remainder is taken, and it is negative for a
    // negative number. One day before 01.01.0000 is -1, which becomes the last number of the
    // cycle, 31.12.65535.
    number %= DAYS_IN_YEAR_CYCLE;
    if (number < 0) number += DAYS_IN_YEAR_CYCLE;
    date = DateOfDayNumber(number);
    return 0;
}

int AddSeconds(DateTime* value, int count) {
    if (count == 0) return 0;
    // Widened before negating, because the smallest int has no positive counterpart in 32 bits.
    const int64_t magnitude = count < 0 ? -int64_t{count} : int64_t{count};
    const int days = static_cast<int>(magnitude / SECONDS_PER_DAY);
    int hours = static_cast<int>(magnitude % SECONDS_PER_DAY / 3600);
    int minutes = static_cast<int>(magnitude % 3600 / 60);
    const int seconds = static_cast<int>(magnitude % 60);
    TimePart& time = value->timePart;
    int second = time.second;
    int minute = time.minute;
    int hour = time.hour;
    int carriedDays = 0;
    if (count > 0) {
        second += seconds;
        // A loop and not a single carry, since the stored field may start as high as 255.
        while (second >= 60) {
            second -= 60;
            ++minute;
        }
        minute += minutes;
        while (minute >= 60) {
            minute -= 60;
            ++hour;
        }
        hour += hours;
        while (hour >= 24) {
            hour -= 24;
            ++carriedDays;
        }
    } else {
        // Going back, one borrow per field is enough: the stored field is at least 0 and no more
        // than 60 (24 for hours) is taken off. 00:00:10 less 90 seconds: second -20 becomes 40,
        // minute 0 - 2 becomes 58, hour 0 - 1 becomes 23, and one day is carried.
        second -= seconds;
        if (second < 0) {
            second += 60;
            ++minutes;
        }
        minute -= minutes;
        if (minute < 0) {
            minute += 60;
            ++hours;
        }
        hour -= hours;
        if (hour < 0) {
            hour += 24;
            ++carriedDays;
        }
    }
    time.second = static_cast<uint8_t>(second);
    time.minute = static_cast<uint8_t>(minute);
    time.hour = static_cast<uint8_t>(hour);
    const int totalDays = days + carriedDays;
    if (totalDays != 0) AddDays(value, count > 0 ? totalDays : -totalDays);
    return 0;
}

int Weekday(const DatePart* date) {
    DateTime reference;  // 19 September 2005, a Monday
    std::memset(&reference, 0, sizeof(reference));
    reference.datePart = DatePart{2005, 9, 19};
    DateTime value;
    std::memset(&value, 0, sizeof(value));
    value.datePart = *date;
    // The remainder takes the sign of the difference, so dates before the reference need 7 added:
    // 18 September 2005 gives -1 and then 6, Sunday.
    const int days = DaysBetween(&reference, &value) % 7;
    return days < 0 ? days + 7 : days;
}

bool IsValidDate(const DatePart* date) {
    if (date->year == 0 && date->month == 0 && date->day == 0) return true;
    return date->month >= 1 && date->month <= 12 && date->day >= 1 && date->day <= DaysInMonth(date);
}

bool IsValidTime(const TimePart* time) { return time->hour < 24 && time->minute < 60 && time->second < 60; }

bool IsValidDateTime(const DateTime* value) { return IsValidDate(&value->datePart) && IsValidTime(&value->timePart); }

int UtcOffsetHours() {
    // Both readings below come from this one moment, so the clock cannot advance between them.
    const TimeValue now = platform::Os().currentTime();
    // The UTC reading needs no platform call: the calendar of the seconds.
    platform::SystemTime utcFields;
    std::memset(&utcFields, 0, sizeof(utcFields));
    platform::CalendarFromFileTime(platform::FileTimeFromUnixSeconds(now), &utcFields);
    std::tm utc;
    TmFromSystemTime(&utc, &utcFields);
    DateTime utcValue;
    DateTimeFromTm(&utcValue, &utc);
    DateTime localValue;
    DateTimeFromTimeT(&localValue, now);
    return SecondsBetween(&utcValue, &localValue) / 3600;
}

int Wait(int milliseconds) {
    // The test keeps negative values from the cast, which would turn -1 into a sleep of over 49
    // days.
    if (milliseconds > 0) platform::Os().sleep(static_cast<uint32_t>(milliseconds));
    return 0;
}

int TmFromDateTime(std::tm* out, const DateTime* value) {
    std::memset(out, 0, sizeof(*out));
    out->tm_sec = value->timePart.second;
    out->tm_min = value->timePart.minute;
    out->tm_hour = value->timePart.hour;
    out->tm_mday = value->datePart.day;
    out->tm_mon = value->datePart.month - 1;
    out->tm_year = value->datePart.year - 1900;
    // Shifts Monday-based 0..6 to 1..7, where 7 is Sunday and becomes the 0 that std::tm expects.
    const int weekday = Weekday(&value->datePart) + 1;
    out->tm_wday = weekday == 7 ? 0 : weekday;
    return 0;
}

int TimeTFromDateTime(TimeValue* out, const DateTime* value) {
    std::tm fields;
    TmFromDateTime(&fields, value);
    return TimeTFromTm(out, &fields);
}

int SystemTimeFromDateTime(platform::SystemTime* out, const DateTime* value) {
    std::tm fields;
    TmFromDateTime(&fields, value);
    return SystemTimeFromTm(out, &fields);
}

int FileTimeFromDateTime(platform::FileTime* out, const DateTime* value) {
    std::tm fields;
    TmFromDateTime(&fields, value);
    return FileTimeFromTm(out, &fields);
}

}  // namespace quorva
