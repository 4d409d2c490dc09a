// One stat, turned into the library's entry record.
#pragma once

#include <sys/stat.h>

#include "platform/os_types.h"

namespace quorva::platform::posix {

// Attribute word of a stat result and a name: directory, read-only when the
// owner may not write, hidden for a dot name, 0x80 when none applies. A link
// to a directory is a directory and a reparse point, as on Windows.
uint32_t AttributesOf(const struct stat& info, const char* name, bool isLink);

// Fills attributes, times, sizes of name (relative to directoryFd, or a path
// with AT_FDCWD). A link is followed; a dangling link is a file of size 0.
// The name field is left as it is. False when the name does not exist.
bool StatEntry(int directoryFd, const char* name, DirectoryEntry* entry);

}  // namespace quorva::platform::posix
