// File times to the kernel's time records and back.
#pragma once

#include <sys/stat.h>

#include "platform/os_types.h"

namespace quorva::platform::posix {

// A null time becomes UTIME_OMIT: the time stays as it is.
struct timespec TimespecFromFileTime(const FileTime* fileTime);

// Times before 1601 become the zero file time.
FileTime FileTimeFromTimespec(const struct timespec& time);

}  // namespace quorva::platform::posix
