// Library path texts to POSIX paths.
//
// A drive letter names a directory: C: is "/" unless QUORVA_DRIVE_C says
// otherwise, and any letter A to Z is mapped by QUORVA_DRIVE_<LETTER> (lower
// case letters name the same drive). A letter without a mapping names no
// drive. "X:\a\b" becomes the mapped directory followed by "/a/b"; every
// backslash becomes a slash. This is the only place that knows the mapping.
#pragma once

#include <string>

namespace quorva::platform::posix {

// The directory a drive letter names, or false when the letter names no drive.
bool DriveDirectory(char letter, std::string* directory);

// The POSIX path of a library path; false when it names an unmapped drive.
bool NativePath(const char* path, std::string* native);

}  // namespace quorva::platform::posix
