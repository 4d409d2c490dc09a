/// \file
/// The three times a copy takes over from its source, and the source's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/platform/os_types.h"

namespace quorva {

/// The source's creation, last-access and last-write times, as a copy takes them over.
struct CarriedTimes {
    platform::FileTime creation;  ///< UTC file times
    platform::FileTime access;  ///< UTC file time
    platform::FileTime write;  ///< UTC file time
};
static_assert(sizeof(CarriedTimes) == 24 && offsetof(CarriedTimes, access) == 8 && offsetof(CarriedTimes, write) == 16,
              "CarriedTimes keeps its layout on every build");

/// The record's times. A creation or last-access time the file system does not
/// keep (the file time 0) is replaced by the last-write time.
CarriedTimes TimesOfRecord(const platform::FindRecord& record);

/// The whole size of the record's file, 4 GiB and more included.
uint64_t SizeOfRecord(const platform::FindRecord& record);

/// Sets the three times on an existing file; a failure is not reported.
void ApplyCarriedTimes(const char* path, const CarriedTimes& times);

}  // namespace quorva
