#include "quorva/platform/calendar.h"

namespace quorva::platform {

namespace {

// Days from 1970-01-01 to a civil date, and back: Howard Hinnant's algorithms,
// exact over the whole proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so a leap day falls at the end of its year; January and
    // February belong to the year before. For 1970-01-01 this gives year 1969, era 4, dayOfEra
    // 135080, and 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and yearOfEra 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and so year 399; without the final term it would be year 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int64_t>(yearOfEra) + era * 400 + (*month <= 2 ? 1 : 0);
}

bool IsLeap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(int64_t year, unsigned month) {
    static constexpr unsigned DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr int64_t LAST_YEAR = 30827;

}  // namespace

uint64_t FileTimeTicks(const FileTime& fileTime) {
    // The cast must come before the shift, since the high half is only 32 bits wide.
    return (static_cast<uint64_t>(fileTime.highDateTime) << 32) | fileTime.lowDateTime;
}

FileTime FileTimeFromTicks(uint64_t ticks) {
    return FileTime{static_cast<uint32_t>(ticks & 0xFFFFFFFFu), static_cast<uint32_t>(ticks >> 32)};
}

FileTime FileTimeFromUnixSeconds(int64_t seconds) {
    const int64_t since1601 = seconds + FILETIME_UNIX_EPOCH_SECONDS;
    // Moments before 1601 have no file time and become zero ticks, so they do not survive a round
    // trip.
    if (since1601 < 0) return FileTime{0, 0};
    return FileTimeFromTicks(static_cast<uint64_t>(since1601) * static_cast<uint64_t>(FILETIME_TICKS_PER_SECOND));
}

int64_t UnixSecondsFromFileTime(const FileTime& fileTime) {
    // The unsigned division rounds down even before 1970: half a second before it gives -1, not 0.
    return static_cast<int64_t>(FileTimeTicks(fileTime) / static_cast<uint64_t>(FILETIME_TICKS_PER_SECOND)) -
           FILETIME_UNIX_EPOCH_SECONDS;
}

bool CalendarFromFileTime(const FileTime& fileTime, SystemTime* fields) {
    const uint64_t ticks = FileTimeTicks(fileTime);
    if (ticks >= 0x8000000000000000ull) return false;
    const int64_t seconds = static_cast<int64_t>(ticks / FILETIME_TICKS_PER_SECOND);
    const int64_t days = seconds / SECONDS_PER_DAY;
    const int64_t secondOfDay = seconds % SECONDS_PER_DAY;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days + DaysFromCivil(1601, 1, 1), &year, &month, &day);
    // Still needed after the tick check, because 63 bits of ticks reach into the year 30828.
    if (year > LAST_YEAR) return false;
    fields->year = static_cast<uint16_t>(year);
    fields->month = static_cast<uint16_t>(month);
    fields->day = static_cast<uint16_t>(day);
    // 1601-01-01 was a Monday.
    fields->dayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    fields->hour = static_cast<uint16_t>(secondOfDay / 3600);
    fields->minute = static_cast<uint16_t>(secondOfDay % 3600 / 60);
    fields->second = static_cast<uint16_t>(secondOfDay % 60);
    fields->milliseconds = static_cast<uint16_t>(ticks % FILETIME_TICKS_PER_SECOND / 10000);
    return true;
}

bool FileTimeFromCalendar(const SystemTime& fields, FileTime* fileTime) {
    if (fields.year < 1601 || fields.year > LAST_YEAR) return false;
    if (fields.month < 1 || fields.month > 12) return false;
    if (fields.day < 1 || fields.day > DaysInMonth(fields.year, fields.month)) return false;
    if (fields.hour > 23 || fields.minute > 59 || fields.second > 59 || fields.milliseconds > 999) {
        return false;
    }
    const int64_t days = DaysFromCivil(fields.year, fields.month, fields.day) - DaysFromCivil(1601, 1, 1);
    const int64_t seconds =
        days * SECONDS_PER_DAY + int64_t{fields.hour} * 3600 + int64_t{fields.minute} * 60 + fields.second;
    *fileTime = FileTimeFromTicks(static_cast<uint64_t>(seconds) * FILETIME_TICKS_PER_SECOND +
                                  static_cast<uint64_t>(fields.milliseconds) * 10000u);
    return true;
}

}  // namespace quorva::platform
