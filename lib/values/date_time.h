/// \file
/// The library's calendar value: a date and a time of day to the second, and
/// its conversions to and from the platform's time representations (seconds
/// since 1970, std::tm, SystemTime and FileTime).
///
/// Every conversion takes its output first and its input second, fills the
/// whole output and returns 0; none reports a failure. Everything that starts
/// from seconds goes through the local-time conversion and so yields local
/// wall-clock time; FileTime <-> SystemTime changes no zone; conversions into
/// seconds read the fields as local standard time (tm_isdst 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "quorva/platform/os_types.h"

namespace quorva {

/// Seconds since 1970-01-01 00:00:00 UTC. Kept in 64 bits so that nothing
/// wraps in 2038.
using TimeValue = int64_t;

/// The date half of a DateTime.
struct DatePart {
    uint16_t year;  ///< the full year; 0 means the value holds no date
    uint8_t month;  ///< 1..12
    uint8_t day;  ///< 1..31
};

/// The time-of-day half of a DateTime.
struct TimePart {
    uint8_t hour;  ///< 0..23
    uint8_t minute;  ///< 0..59
    uint8_t second;  ///< 0..59
    uint8_t reserved;  ///< always 0
};

/// All fields 0 is the empty value. No range is enforced on storage.
struct DateTime {
    DatePart datePart;  ///< the date
    TimePart timePart;  ///< the time of day
};

static_assert(sizeof(DatePart) == 4, "DatePart is four bytes");
static_assert(sizeof(TimePart) == 4, "TimePart is four bytes");
static_assert(sizeof(DateTime) == 8 && offsetof(DateTime, timePart) == 4,
              "DateTime is the date part followed by the time part");
static_assert(offsetof(DatePart, month) == 2 && offsetof(DatePart, day) == 3 && offsetof(TimePart, second) == 2,
              "DatePart and TimePart keep their field offsets");

/// The clock, read once per call, as local time. DateNow and TimeNow each read
/// the clock again.
int DateTimeNow(DateTime* out);
int DateNow(DatePart* out);  ///< the date half of DateTimeNow; always 0
int TimeNow(TimePart* out);  ///< the time half of DateTimeNow; always 0

/// Local broken-down time of a moment. A negative moment, or one the platform
/// cannot convert, gives a std::tm with every field 0.
int TmFromTimeT(std::tm* out, TimeValue time);
/// Field copies: tm_yday and tm_isdst stay 0, the milliseconds are dropped.
int TmFromSystemTime(std::tm* out, const platform::SystemTime* in);
int TmFromFileTime(std::tm* out,
                   const platform::FileTime*
                       in);  ///< by way of SystemTimeFromFileTime: the file time's calendar fields, no zone change

/// The moment of local fields read as standard time (a copy of the input with
/// tm_isdst 0 is given to mktime); -1 when the platform cannot convert them.
int TimeTFromTm(TimeValue* out, const std::tm* in);
int TimeTFromSystemTime(TimeValue* out, const platform::SystemTime* in);  ///< by way of TmFromSystemTime
int TimeTFromFileTime(TimeValue* out, const platform::FileTime* in);  ///< by way of TmFromFileTime

/// Field copies: wMilliseconds stays 0. A negative moment gives year 1900,
/// month 1 and every other field 0.
int SystemTimeFromTm(platform::SystemTime* out, const std::tm* in);
int SystemTimeFromTimeT(platform::SystemTime* out, TimeValue time);  ///< by way of TmFromTimeT: local time
/// Calendar fields of a file time, no zone change; all 0 when the file time
/// lies beyond what the platform can express.
int SystemTimeFromFileTime(platform::SystemTime* out, const platform::FileTime* in);

/// File times carrying the fields as they are (a local file time when the
/// fields are local). Fields that are no real moment (day 0, month 13, a year
/// before 1601, as from a negative moment) give the file time 0.
int FileTimeFromTm(platform::FileTime* out, const std::tm* in);
int TimeTToFileTime(platform::FileTime* out, TimeValue time);  ///< by way of SystemTimeFromTimeT: a local file time
int FileTimeFromSystemTime(platform::FileTime* out,
                           const platform::SystemTime* in);  ///< the fields as they are, as FileTimeFromTm

/// Without a std::tm (in is null) the result is the empty value. Otherwise the
/// year keeps 16 bits of tm_year + 1900, the other fields 8 bits each.
int DateTimeFromTm(DateTime* out, const std::tm* in);
/// A negative moment gives the empty value.
int DateTimeFromTimeT(DateTime* out, TimeValue time);
int DateTimeFromSystemTime(DateTime* out, const platform::SystemTime* in);  ///< by way of TmFromSystemTime
int DateTimeFromFileTime(DateTime* out, const platform::FileTime* in);  ///< by way of TmFromFileTime

}  // namespace quorva
