/// \file
/// One directory search as the table functions make it: when the pattern finds
/// nothing, the drive of the pattern is reconnected (a remembered network
/// drive may be disconnected) and the search is made exactly once more.
#pragma once

#include <cstring>
#include <string>

#include "platform/path_style.h"
#include "platform/system_calls.h"

namespace quorva {

/// Calls visit(const platform::DirectoryEntry&) for every entry the search of
/// pattern delivers, "." and ".." included, in the platform's order, until
/// visit returns false. The search is closed before it returns. False when
/// nothing was found.
template <typename Visit>
bool WalkDirectory(const std::string& pattern, Visit visit);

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

template <typename Visit>
bool WalkDirectory(const std::string& pattern, Visit visit) {
    auto& os = platform::Os();
    platform::DirectoryEntry entry;
    const platform::SearchHandle search = FindFirstReconnecting(pattern, &entry);
    if (search == platform::NO_SEARCH) return false;
    do {
        if (!visit(static_cast<const platform::DirectoryEntry&>(entry))) break;
    } while (os.findNext(search, &entry) == 0);
    os.findClose(search);
    return true;
}

}  // namespace quorva
