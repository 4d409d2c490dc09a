/// \file
/// Clearing inside a directory tree through the tree engine: the files a
/// rule takes go, each as the entry itself (a link as the link, a pipe or
/// device as its name), and every directory left empty goes after them.
/// Nothing is changed that stays: a directory is only asked to go when
/// nothing was left in it, and an entry is removed forced (read-only lifted)
/// only after it resisted. Internal to lib/scan.
#pragma once

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"
#include "quorva/scan/tree_file_match.h"

namespace quorva::listing {

/// What ClearInside removes.
struct ClearingRules {
    /// The files (any entry that is no directory and no directory link) that
    /// go; null: none, only empty directories go.
    const FileMatch* files = nullptr;
    /// Directory links go as links (never entered, what they point to never
    /// touched); otherwise they stay, and with them the directories that
    /// hold them.
    bool directoryLinks = false;
};

/// What ClearInside did.
struct ClearingResult {
    int listed = 0;  ///< files the rule took, once per slot they match
    bool emptied = false;  ///< nothing stays below the root
};

/// Clears below root (open, the caller's; it stays).
ClearingResult ClearInside(platform::DirectoryHandle root, const ClearingRules& rules);

/// Removes name below parent as how says (REMOVE_ENTRY or REMOVE_DIRECTORY),
/// forced only when the plain removal was refused. OS_OK, OS_GONE, or the
/// OS_* of the last try.
platform::OsResult RemoveResisting(platform::DirectoryHandle parent, platform::NameToken name, int how);

}  // namespace quorva::listing
