// FileTime (100-nanosecond ticks since 1601) to struct timespec (seconds
// and nanoseconds since 1970) and back.
#pragma once

#include <sys/stat.h>

#include "platform/os_types.h"

namespace quorva::platform::posix {

// No time given: UTIME_OMIT, so futimens leaves that time alone.
struct timespec TimespecFromFileTime(const FileTime* fileTime);

// A moment before 1601 has no FileTime; it clamps to zero ticks.
FileTime FileTimeFromTimespec(const struct timespec& time);

}  // namespace quorva::platform::posix
