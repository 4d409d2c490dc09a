/// \file
/// Calendar arithmetic on DateTime values, on the fields themselves
/// (proleptic Gregorian calendar, no time zone), and the conversions out of a
/// DateTime, which need its weekday.
///
/// Every operation takes any field values and ends quickly for all of them;
/// its time does not grow with the distance between dates or with a count.
#pragma once

#include <ctime>

#include "quorva/platform/os_types.h"
#include "quorva/values/date_time.h"

namespace quorva {

/// 30 for months 4, 6, 9 and 11; for month 2, 29 in a leap year (divisible by
/// 4 and not by 100, or by 400; year 0 is one) and 28 otherwise; 31 for every
/// other month value, 0 and those above 12 included.
int DaysInMonth(const DatePart* date);

/// Days from a's date to b's date, positive when b is later; the times are
/// not read. A month outside 1 to 12 stands for a 31-day month: 0 for the one
/// just before January of its year, 13 and above for the one just before
/// January of the next year. A day outside its month counts on from the
/// month's first day (day 0 is the last day of the month before).
int DaysBetween(const DateTime* a, const DateTime* b);

/// DaysBetween times 86400 plus the difference of the times of day, in 32-bit
/// arithmetic: spans of more than about 68 years wrap.
int SecondsBetween(const DateTime* a, const DateTime* b);

/// Moves the date by count days (negative: backwards), as if stepping one day
/// at a time: a day past the month's end goes to the 1st of the next month, a
/// month past 12 to January of the next year, day 0 to the last day of the
/// previous month, and the 16-bit year wraps (after 31.12.65535 comes
/// 01.01.0000). The time part is not touched. Returns 0.
int AddDays(DateTime* value, int count);

/// Moves the value by count seconds (negative: backwards), carrying seconds
/// into minutes, minutes into hours and hours into days, then AddDays.
/// Returns 0.
int AddSeconds(DateTime* value, int count);

/// 0 = Monday .. 6 = Sunday.
int Weekday(const DatePart* date);

/// True for the empty date (all 0) or a real calendar date (month 1..12, day
/// 1..DaysInMonth); the year is not tested.
bool IsValidDate(const DatePart* date);
/// hour < 24, minute < 60, second < 60.
bool IsValidTime(const TimePart* time);
/// IsValidDate of the date and IsValidTime of the time.
bool IsValidDateTime(const DateTime* value);

/// Local time minus UTC at this moment, in whole hours towards zero (5 for
/// five and a half hours).
int UtcOffsetHours();

/// Sleeps that many milliseconds (negative: not at all). Returns 0.
int Wait(int milliseconds);

/// The fields, with tm_wday from the calendar (0 = Sunday); tm_yday and
/// tm_isdst 0. Returns 0.
int TmFromDateTime(std::tm* out, const DateTime* value);
/// The moment of the value read as local standard time (tm_isdst 0); -1 when
/// the platform cannot convert it. Returns 0.
int TimeTFromDateTime(TimeValue* out, const DateTime* value);
/// The fields with the weekday and milliseconds 0. Returns 0.
int SystemTimeFromDateTime(platform::SystemTime* out, const DateTime* value);
/// The file time of the fields as they are (a local file time); 0 when they
/// are no real moment. Returns 0.
int FileTimeFromDateTime(platform::FileTime* out, const DateTime* value);

}  // namespace quorva
