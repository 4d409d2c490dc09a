/*
 * Reads the clock and converts between the time records, mostly by way of std::tm, with
 * Windows-style system times as the step to and from file times. The int results are always 0 and
 * report nothing; a moment that cannot be converted shows in the output instead, usually as zeros.
 * Years and months shift by 1900 and 1 on the way into a std::tm and back again on the way out, so
 * an all-zero system time comes out as an empty DateTime.
 */
#include "quorva/values/date_time.h"

#include <cstring>

#include "quorva/platform/system_calls.h"

namespace quorva {

using platform::FileTime;
using platform::Os;
using platform::SystemTime;

namespace {

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// What the platforms accept as a moment for a file time. Checked here as well
// because not every Windows implementation refuses a 29 February of a common
// year, and the result must not depend on the platform.
bool IsFileTimeMoment(const SystemTime& fields) {
    static constexpr uint8_t MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // File times count from the start of 1601, so no earlier year has one.
    if (fields.year < 1601 || fields.year > 30827) return false;
    if (fields.month < 1 || fields.month > 12) return false;
    // Relies on the month check above, as the month indexes the table.
    const unsigned monthDays = fields.month == 2 && IsLeapYear(fields.year) ? 29u : MONTH_DAYS[fields.month - 1];
    if (fields.day < 1 || fields.day > monthDays) return false;
    return fields.hour < 24 && fields.minute < 60 && fields.second < 60 && fields.milliseconds < 1000;
}

}  // namespace

int DateTimeNow(DateTime* out) {
    std::tm fields;
    std::memset(&fields, 0, sizeof(fields));
    const bool converted = Os().localTime(Os().currentTime(), &fields);
    return DateTimeFromTm(out, converted ? &fields : nullptr);
}

// Reads the clock itself. A DateNow followed by a TimeNow can fall on either side of midnight, so
// a matching pair has to come from one DateTimeNow.
int DateNow(DatePart* out) {
    DateTime now;
    DateTimeNow(&now);
    *out = now.datePart;
    return 0;
}

int TimeNow(TimePart* out) {
    DateTime now;
    DateTimeNow(&now);
    *out = now.timePart;
    return 0;
}

int TmFromTimeT(std::tm* out, TimeValue time) {
    std::memset(out, 0, sizeof(*out));
    // Negative moments have no local time here, whatever the platform could
    // do with them: callers rely on the all-zero result.
    if (time < 0) return 0;
    std::tm fields;
    std::memset(&fields, 0, sizeof(fields));
    // Copied only on success, so fields left by a failed conversion do not reach the caller.
    if (Os().localTime(time, &fields)) *out = fields;
    return 0;
}

int TmFromSystemTime(std::tm* out, const SystemTime* in) {
    std::memset(out, 0, sizeof(*out));
    out->tm_sec = in->second;
    out->tm_min = in->minute;
    out->tm_hour = in->hour;
    out->tm_mday = in->day;
    out->tm_wday = in->dayOfWeek;
    // Month 0 becomes -1 and year 0 becomes -1900, which the conversions out of std::tm turn back
    // into 0. Milliseconds are lost here.
    out->tm_mon = in->month - 1;
    out->tm_year = in->year - 1900;
    return 0;
}

int TmFromFileTime(std::tm* out, const FileTime* in) {
    SystemTime fields;
    SystemTimeFromFileTime(&fields, in);
    return TmFromSystemTime(out, &fields);
}

int TimeTFromTm(TimeValue* out, const std::tm* in) {
    // mktime normalises its argument; the caller's record stays as it was.
    std::tm fields = *in;
    // The fields count as standard time even if the record was marked as summer time; its clock
    // reading then means a moment one hour later where summer time adds an hour.
    fields.tm_isdst = 0;
    *out = Os().makeTime(&fields);
    return 0;
}

int TimeTFromSystemTime(TimeValue* out, const SystemTime* in) {
    std::tm fields;
    TmFromSystemTime(&fields, in);
    return TimeTFromTm(out, &fields);
}

int TimeTFromFileTime(TimeValue* out, const FileTime* in) {
    std::tm fields;
    TmFromFileTime(&fields, in);
    return TimeTFromTm(out, &fields);
}

int SystemTimeFromTm(SystemTime* out, const std::tm* in) {
    std::memset(out, 0, sizeof(*out));
    out->year = static_cast<uint16_t>(in->tm_year + 1900);
    out->month = static_cast<uint16_t>(in->tm_mon + 1);
    // Taken over as given and not worked out from the date, so the caller must have set it.
    out->dayOfWeek = static_cast<uint16_t>(in->tm_wday);
    out->day = static_cast<uint16_t>(in->tm_mday);
    out->hour = static_cast<uint16_t>(in->tm_hour);
    out->minute = static_cast<uint16_t>(in->tm_min);
    out->second = static_cast<uint16_t>(in->tm_sec);
    return 0;
}

int SystemTimeFromTimeT(SystemTime* out, TimeValue time) {
    std::tm fields;
    TmFromTimeT(&fields, time);
    return SystemTimeFromTm(out, &fields);
}

int SystemTimeFromFileTime(SystemTime* out, const FileTime* in) {
    SystemTime fields;
    std::memset(&fields, 0, sizeof(fields));
    // Cleared a second time because a failed call may have written some of the fields.
    if (!Os().fileTimeToSystemTime(in, &fields)) std::memset(&fields, 0, sizeof(fields));
    *out = fields;
    return 0;
}

int FileTimeFromTm(FileTime* out, const std::tm* in) {
    SystemTime fields;
    SystemTimeFromTm(&fields, in);
    return FileTimeFromSystemTime(out, &fields);
}

int TimeTToFileTime(FileTime* out, TimeValue time) {
    SystemTime fields;
    // A negative time arrives here as 1900, month 1, day 0; the day check in IsFileTimeMoment
    // rejects it, and the file time becomes 0.
    SystemTimeFromTimeT(&fields, time);
    return FileTimeFromSystemTime(out, &fields);
}

int FileTimeFromSystemTime(FileTime* out, const SystemTime* in) {
    FileTime result{0, 0};
    // A rejected record leaves a defined value instead of whatever the
    // platform left behind.
    if (!IsFileTimeMoment(*in) || !Os().systemTimeToFileTime(in, &result)) result = FileTime{0, 0};
    *out = result;
    return 0;
}

int DateTimeFromTm(DateTime* out, const std::tm* in) {
    std::memset(out, 0, sizeof(*out));
    // Null is how the callers here say that there is no moment; the output is then the empty
    // DateTime.
    if (in == nullptr) return 0;
    out->datePart.year = static_cast<uint16_t>(in->tm_year + 1900);
    out->datePart.month = static_cast<uint8_t>(in->tm_mon + 1);
    out->datePart.day = static_cast<uint8_t>(in->tm_mday);
    out->timePart.hour = static_cast<uint8_t>(in->tm_hour);
    out->timePart.minute = static_cast<uint8_t>(in->tm_min);
    out->timePart.second = static_cast<uint8_t>(in->tm_sec);
    return 0;
}

int DateTimeFromTimeT(DateTime* out, TimeValue time) {
    // Does not go through TmFromTimeT, whose all-zero record would turn into day 0 of January 1900
    // once 1900 and 1 are added. Passing null gives the empty DateTime instead.
    if (time < 0) return DateTimeFromTm(out, nullptr);
    std::tm fields;
    std::memset(&fields, 0, sizeof(fields));
    const bool converted = Os().localTime(time, &fields);
    return DateTimeFromTm(out, converted ? &fields : nullptr);
}

int DateTimeFromSystemTime(DateTime* out, const SystemTime* in) {
    std::tm fields;
    TmFromSystemTime(&fields, in);
    return DateTimeFromTm(out, &fields);
}

int DateTimeFromFileTime(DateTime* out, const FileTime* in) {
    std::tm fields;
    // A file time that cannot be converted yields an all-zero system time, month -1 and year -1900
    // in the std::tm, and so an empty DateTime in the end.
    TmFromFileTime(&fields, in);
    return DateTimeFromTm(out, &fields);
}

}  // namespace quorva
