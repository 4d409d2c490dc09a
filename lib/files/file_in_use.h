/// \file
/// Whether another process holds a file open.
#pragma once

namespace quorva {

/// True when the file exists and some other open of it is held, in any sharing
/// mode (on POSIX also an open held elsewhere in this process counts). False
/// for a missing file and for a file nobody holds open. Paths under
/// LONG_PATH_LENGTH characters.
bool FileInUse(const char* path);

}  // namespace quorva
