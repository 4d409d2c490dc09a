// FileTime (100-nanosecond ticks since 1601) to the system's own time value
// (seconds and nanoseconds since 1970) and back.
#pragma once

#include <sys/stat.h>

#include "quorva/platform/os_types.h"

namespace quorva::platform::posix {

// The system's time value, as the status calls report it and futimens takes it.
using PosixTime = struct timespec;

// No time given: UTIME_OMIT, so futimens leaves that time alone.
PosixTime PosixTimeFromFileTime(const FileTime* fileTime);

// A moment before 1601 has no FileTime; it clamps to zero ticks.
FileTime FileTimeFromPosixTime(const PosixTime& time);

}  // namespace quorva::platform::posix
