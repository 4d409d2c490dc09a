// Gregorian calendar arithmetic on file times, with no time zone: what the
// POSIX backend offers in place of the Windows time-record calls.
#pragma once

#include "quorva/platform/os_types.h"

namespace quorva::platform {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t FILETIME_UNIX_EPOCH_SECONDS = 11644473600LL;
constexpr int64_t FILETIME_TICKS_PER_SECOND = 10000000LL;

uint64_t FileTimeTicks(const FileTime& fileTime);
FileTime FileTimeFromTicks(uint64_t ticks);

// Seconds since 1970 UTC to a file time, and back (whole seconds).
FileTime FileTimeFromUnixSeconds(int64_t seconds);
int64_t UnixSecondsFromFileTime(const FileTime& fileTime);

// Calendar fields of a file time, weekday and milliseconds included. False for
// a file time beyond the year 30827 (the platform's limit).
bool CalendarFromFileTime(const FileTime& fileTime, SystemTime* fields);

// The file time of calendar fields; false, output untouched, when the fields
// are no real moment (month outside 1..12, day outside the month, year before
// 1601 or after 30827, hour above 23, minute or second above 59,
// milliseconds above 999). The weekday is not read.
bool FileTimeFromCalendar(const SystemTime& fields, FileTime* fileTime);

}  // namespace quorva::platform
