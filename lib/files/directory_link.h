/// \file
/// Links that stand for a directory (symbolic links, junctions): the tree
/// operations never enter them and remove them as links.
#pragma once

namespace quorva {

/// True when path itself is a link (its attributes carry the reparse bit),
/// whatever it points to. Paths of any length the library takes.
bool IsLinkPath(const char* path);

/// Removes the link path itself, never what it points to, whichever way the
/// platform removes a link to a directory (Windows with the directory call,
/// POSIX as a file). True when it is gone.
bool RemoveDirectoryLink(const char* path);

}  // namespace quorva
