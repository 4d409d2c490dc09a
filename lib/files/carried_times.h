// The three times a copy takes over from its source's directory entry.
#pragma once

#include "platform/os_types.h"

namespace quorva {

struct CarriedTimes {
    platform::FileTime creation;  // UTC file times
    platform::FileTime access;
    platform::FileTime write;
};

// The entry's times as UTC file times. A creation or last-access time the
// file system does not keep (NO_TIME) is replaced by the last-write time.
CarriedTimes TimesOfEntry(const platform::DirectoryEntry& entry);

// Sets the three times on an existing file; a failure is not reported.
void ApplyCarriedTimes(const char* path, const CarriedTimes& times);

}  // namespace quorva
