/// \file
/// The free space of a drive together with why it could not be had, for the
/// tool's message: a call in between could overwrite the thread's record.
/// The library's inside: drive_space.h is the public form.
#pragma once

#include "quorva/platform/os_result.h"

namespace quorva {

/// QueryDriveFreeBytes (drive_space.h) with its result: OS_OK and the bytes,
/// or what failed, with the system's own error where it named one (none for
/// the letter 0); freeBytes is 0 then.
platform::OsResult QueryDriveFreeSpace(char letter, double* freeBytes);

}  // namespace quorva
