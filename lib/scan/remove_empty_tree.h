/// \file
/// Removing a directory tree that holds no file.
#pragma once

namespace quorva {

/// Removes path and every directory below it, provided no file lies anywhere
/// below it; a directory holding a file stays, with the directories on the
/// way to it, untouched. Read-only directories are removed too. True when no
/// directory path exists afterwards (removed, or there was none), false when
/// it is still there.
///
/// - The text is parsed once: its last element is a name (a directory called
///   "*" is that directory), a trailing separator names the directory itself.
///   Below it the removal acts by handles and names as read, so no name in
///   the tree and no directory swapped for a link meanwhile leads it outside.
/// - Refused (false, nothing removed): a text with a "." or ".." element, the
///   root of a drive or file system, a text of PATH_TEXT_SIZE - 2 characters
///   or more. "C:" is taken as "C:\", which names no directory here (nothing
///   is removed, true).
/// - Directory links below path are never entered: they stay, and so do the
///   directories on the way to them. A path that is itself a directory link
///   is removed as the link alone (nothing through it); a link to a file, or
///   a file, is no directory (true, untouched).
bool RemoveEmptyTree(const char* path);

/// As RemoveEmptyTree, but the directory links below path are removed as
/// links (what they point to is never touched), so a tree of directories and
/// links goes entirely.
bool RemoveEmptyTreeAndLinks(const char* path);

}  // namespace quorva
