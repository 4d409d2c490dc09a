/// \file
/// Keeping a file's times across a change of the file: read its find record
/// before the change and put the record's three times back afterwards.
/// Paths under LONG_PATH_LENGTH characters.
#pragma once

#include "quorva/platform/os_types.h"

namespace quorva {

/// Always 0. record gets the platform's find record of the file (attributes,
/// UTC times, size, names) when FileExists(path); otherwise it is all zero,
/// also when the entry found has a name the caller's text cannot carry (then
/// counted in UnnameableEntries, paths/unnameable_entries.h).
int GetFindData(const char* path, platform::FindRecord* record);

/// Always 0. Sets the record's creation, last-access and last-write times on
/// the file when path names one (NamesFile: no wildcard, no search, the file
/// system's own rule of case); nothing otherwise. A failure is not reported.
/// POSIX keeps no creation time: only the other two are set there.
int ApplyFileTimes(const char* path, const platform::FindRecord* record);

}  // namespace quorva
