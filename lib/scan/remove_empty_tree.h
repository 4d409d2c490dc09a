// Removing a directory tree that holds no file.
#pragma once

namespace quorva {

// Removes path and every directory below it, provided no file lies anywhere
// below it; a directory holding a file stays, with the directories on the
// way to it. Read-only directories are removed too. True when no directory
// path exists afterwards (removed, or there was none), false when it is
// still there. "C:" is taken as "C:\", which names no directory here
// (nothing is removed, true). A text of PATH_TEXT_SIZE - 2 characters or
// more is refused (false, nothing removed).
//
// Directory links (symbolic links, junctions) are never entered: a link
// below path stays, and so do the directories on the way to it; a path that
// is itself a link is left alone (false).
bool RemoveEmptyTree(const char* path);

// As RemoveEmptyTree, but the directory links below path are removed as
// links (what they point to is never touched), so a tree of directories and
// links goes entirely. path itself is never removed when it is a link.
bool RemoveEmptyTreeAndLinks(const char* path);

}  // namespace quorva
