/// \file
/// One directory search as the table functions make it: when the pattern finds
/// nothing, the drive of the pattern is reconnected (a remembered network
/// drive may be disconnected) and the search is made exactly once more.
#pragma once

#include <functional>
#include <string>

#include "quorva/platform/os_types.h"
#include "quorva/platform/path_style.h"

namespace quorva {

/// Calls visit(const platform::DirectoryEntry&) for every entry the search of
/// pattern delivers, "." and ".." included, in the platform's order, until
/// visit returns false. The search is closed before it returns. False when
/// nothing was found.
bool WalkDirectory(const std::string& pattern, const std::function<bool(const platform::DirectoryEntry&)>& visit);

/// Entries every listing passes over.
using platform::IsDotOrDotDot;

/// An entry whose attributes carry ATTRIBUTE_DIRECTORY: a directory, or a link that stands for one.
inline bool IsDirectoryEntry(const platform::DirectoryEntry& entry) {
    return (entry.attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}
/// A directory link (symbolic link, junction, mount folder): listed by name,
/// never entered.
inline bool IsDirectoryLink(const platform::DirectoryEntry& entry) {
    return IsDirectoryEntry(entry) && (entry.attributes & platform::ATTRIBUTE_REPARSE_POINT) != 0;
}

/// The first search of pattern with the reconnect step; NO_SEARCH when even
/// the second try finds nothing.
platform::SearchHandle FindFirstReconnecting(const std::string& pattern, platform::DirectoryEntry* entry);

}  // namespace quorva
