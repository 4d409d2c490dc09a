// Opening a directory by a path text of any length: what PATH_MAX would
// refuse whole is opened in pieces, one open directory handing on to the next.
#pragma once

#include <string>

namespace quorva::platform::posix {

// Opens the directory text names relative to base (AT_FDCWD or an open
// directory), following links on the way; lastFlags are added to the flags
// of the last piece (O_NOFOLLOW, O_PATH). A descriptor, or -1 with errno set.
int OpenInPieces(int base, const std::string& text, int lastFlags);

}  // namespace quorva::platform::posix
