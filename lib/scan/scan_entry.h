/// \file
/// The directory scanner's entry record: one file or subdirectory as a plain
/// 1060-byte record, copied byte for byte and zero-filled before it is written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/values/date_time.h"

namespace quorva {

constexpr uint32_t SCAN_ENTRY_SIZE = 1060;  ///< bytes of a ScanEntry record
constexpr int SCAN_NAME_SIZE = 260;  ///< characters of ScanEntry::name with its terminator
constexpr int SCAN_DIRECTORY_SIZE = 260;  ///< characters of ScanEntry::directory with its terminator
constexpr int SCAN_PATH_SIZE = 520;  ///< characters of ScanEntry::path with its terminator

/// Longest directory text a search takes (after a bare drive got its
/// backslash): it must fit ScanEntry::directory with its terminator.
constexpr int SCAN_DIRECTORY_LIMIT = SCAN_DIRECTORY_SIZE - 1;

/// One entry as the scanner stores it: a 1060-byte plain record.
struct ScanEntry {
    char name[SCAN_NAME_SIZE];  ///< as the platform reports it
    char directory[SCAN_DIRECTORY_SIZE];  ///< the searched directory as the caller gave it
    /// directory, "\" and name (the library's form on every platform:
    /// platform::PlatformPathForm gives the platform's); the name alone for ""
    char path[SCAN_PATH_SIZE];
    uint32_t size;  ///< low 32 bits of the file size; 0 for directories
    uint8_t isDirectory;  ///< 1 for a subdirectory
    int32_t level;  ///< nesting depth, written by tree listings
    DateTime modified;  ///< last write, local time
};

static_assert(sizeof(ScanEntry) == SCAN_ENTRY_SIZE, "ScanEntry is a 1060-byte record");
static_assert(offsetof(ScanEntry, directory) == 260 && offsetof(ScanEntry, path) == 520 &&
                  offsetof(ScanEntry, size) == 1040 && offsetof(ScanEntry, isDirectory) == 1044 &&
                  offsetof(ScanEntry, level) == 1048 && offsetof(ScanEntry, modified) == 1052,
              "ScanEntry fields keep their record offsets");

}  // namespace quorva
