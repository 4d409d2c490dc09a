// Where drive letters are the library's own rather than the system's: how a
// person maps one.
#pragma once

#include <string>

namespace quorva::platform {

// POSIX, where a drive letter names the directory an environment variable
// gives: true, the variable for letter (A to Z, either case;
// "QUORVA_DRIVE_D") and whether letter names a directory now (its variable
// is set, or it is C:, which is "/" without one). False on Windows, whose
// drive letters are the system's, and for a character that is no letter.
bool DriveMappingOf(char letter, std::string* variable, bool* mapped);

}  // namespace quorva::platform
