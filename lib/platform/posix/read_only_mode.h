// The library's read-only attribute in POSIX permission bits, read and
// written by one rule: a file is read-only when its owner may not write it;
// making it read-only takes every write permission away, lifting it gives
// the owner's back.
#pragma once

#include <sys/stat.h>

namespace quorva::platform::posix {

inline bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

inline mode_t ModeWithReadOnly(mode_t mode, bool readOnly) {
    return readOnly ? static_cast<mode_t>(mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : static_cast<mode_t>(mode | S_IWUSR);
}

}  // namespace quorva::platform::posix
