/// \file
/// A file's name, size and last-write time as one record, and its write time as
/// a DateTime. Both search with the reconnect-and-retry rule and look at the
/// first entry found; paths under LONG_PATH_LENGTH characters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/platform/os_types.h"
#include "quorva/values/date_time.h"

namespace quorva {

constexpr int FILE_INFO_NAME_SIZE = 300;  ///< the name field's size, terminator included

/// What GetFileInfo reports of an entry.
struct FileInfo {
    char name[FILE_INFO_NAME_SIZE];  ///< the entry's name
    uint32_t size;  ///< low 32 bits of the size
    platform::FileTime writeTime;  ///< last write as a local file time (TimeTToFileTime)
    platform::FileTime writeTimeCopy;  ///< the same value
};
static_assert(sizeof(FileInfo) == 320 && offsetof(FileInfo, size) == 300 && offsetof(FileInfo, writeTime) == 304 &&
                  offsetof(FileInfo, writeTimeCopy) == 312,
              "FileInfo keeps its layout on every build");

/// True and info filled when an entry is found; false and info all zero
/// otherwise. The record is zero-filled first in either case.
bool GetFileInfo(const char* pattern, FileInfo* info);

/// Always 0. dateTime gets the local date and time of FileWriteTime(path),
/// which is 1970-01-01 00:00:00 UTC in local time for a missing file.
int FileDateTime(const char* path, DateTime* dateTime);

}  // namespace quorva
