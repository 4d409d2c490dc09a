// One stat, turned into the library's entry record.
#pragma once

#include <sys/stat.h>

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_types.h"

namespace quorva::platform::posix {

// Attribute word of a stat result and a name: directory, read-only when the
// owner may not write, hidden for a dot name, 0x80 when none applies. A link
// to a directory is a directory and a reparse point, as on Windows.
uint32_t AttributesOf(const struct stat& info, const char* name, bool isLink);

// How StatEntry takes a link that does not lead to a directory: as the
// entry a listing met (ITSELF: its own size and times) or as the file a
// caller named (TARGET: what it leads to; a dangling one is a file of size 0).
enum class LinkAs { ITSELF, TARGET };

// Fills attributes, times, sizes of name (relative to directoryFd, or a path
// with AT_FDCWD). A link to a directory is that directory (and a reparse
// point); any other link as linkAs says.
// The name field is left as it is. False when the name does not exist.
bool StatEntry(int directoryFd, const char* name, DirectoryEntry* entry, LinkAs linkAs);

// The kind, flags and size of name below parent from its own mode and size,
// into a status whose attributes are already AttributesOf the entry: a
// link is described by its own status, with the kind of what it leads to
// (one more status read, of the target), and marked a reparse point.
void DescribeKind(int parent, const char* name, mode_t mode, uint64_t size, EntryStatus* status);

// The whole status of name below parent from its stat ("" for an open
// object, whose stat came from its descriptor): a dot name is hidden, a link
// is described by its own status with the kind of what it leads to, and a
// regular file with fewer blocks than its size needs has holes
// (ATTRIBUTE_SPARSE).
void DescribeStatus(int parent, const char* name, const struct stat& info, EntryStatus* status);

}  // namespace quorva::platform::posix
