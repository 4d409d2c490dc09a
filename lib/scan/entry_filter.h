/// \file
/// The one rule of the scanner's filter bits (dir_scanner.h: SKIP_HIDDEN,
/// SKIP_SYSTEM, SKIP_EMPTY_FILES, SKIP_DOT_NAMES), which its cursor, its
/// listings and its tree operations apply alike. Internal to lib/scan.
#pragma once

#include <cstdint>

#include "quorva/platform/os_types.h"
#include "quorva/scan/dir_scanner.h"

namespace quorva::listing {

/// Whether an entry passes the filter bits flags: a file of size 0 stays out
/// under SKIP_EMPTY_FILES and a file whose name begins with a dot under
/// SKIP_DOT_NAMES (directories are never left out for these); a file or
/// directory with the hidden or system attribute under SKIP_HIDDEN or
/// SKIP_SYSTEM. attributes() gives the entry's attribute word (every bit when
/// it cannot be read, which leaves the entry out under these two bits); it is
/// asked only under them, and only once the name and size have passed.
template <typename Attributes>
bool PassesFilter(uint32_t flags, const char* name, bool isFile, uint64_t size, Attributes attributes) {
    if (isFile && (flags & SKIP_EMPTY_FILES) != 0 && size == 0) return false;
    if (isFile && (flags & SKIP_DOT_NAMES) != 0 && name[0] == '.') return false;
    if ((flags & (SKIP_HIDDEN | SKIP_SYSTEM)) == 0) return true;
    const uint32_t word = attributes();
    if ((flags & SKIP_HIDDEN) != 0 && (word & platform::ATTRIBUTE_HIDDEN) != 0) return false;
    if ((flags & SKIP_SYSTEM) != 0 && (word & platform::ATTRIBUTE_SYSTEM) != 0) return false;
    return true;
}

}  // namespace quorva::listing
