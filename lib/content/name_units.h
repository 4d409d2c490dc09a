/// \file
/// A name's length as each format stores it: in UTF-16 units (FAT, exFAT,
/// NTFS) or in UTF-8 bytes (ext2/3/4), measured from the name as the
/// directory read gave it (its token).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "quorva/platform/handle_operations.h"

namespace quorva {

/// A name's length in each format's units.
struct NameUnits {
    uint32_t utf16 = 0;  ///< UTF-16 units; one per byte of a name that is not valid UTF-8
    uint32_t utf8 = 0;  ///< bytes in UTF-8 (a POSIX name's own bytes)
    /// An upper-case 8.3 name ("README.TXT", "A1"): the form FAT and NTFS
    /// store as a short name alone.
    bool shortForm = false;
};

/// Measures a token: bytes on POSIX, UTF-16 units on Windows
/// (platform::NAME_TOKEN_UNIT).
NameUnits MeasureName(platform::NameToken token);

/// Measures a name's bytes in UTF-8; the same rule as MeasureName on POSIX.
NameUnits MeasureUtf8Name(const char* bytes, size_t length);

/// Measures the last name of a path as the caller wrote it ("D:\\Daten\\"
/// gives "Daten"; a drive or a root gives an empty name).
NameUnits MeasureLastName(const std::string& path);

}  // namespace quorva
