/*
 * Cuts an extension string into groups of three characters and turns them into patterns, either
 * for a directory search or for matching names directly.
 */
#include "quorva/trees/extension_groups.h"

#include <cstring>

#include "quorva/platform/wildcard.h"

namespace quorva {

std::vector<std::string> ExtensionGroups(const char* extensions) {
    const size_t length = std::strlen(extensions);
    if (length < 3) return {"*"};
    std::vector<std::string> groups;
    // Only whole groups pass the test: "TXTDOCX" gives TXT at 0 and DOC at 3, then 6 + 3 exceeds 7
    // and the X is dropped.
    for (size_t at = 0; at + 3 <= length; at += 3) groups.emplace_back(extensions + at, 3);
    return groups;
}

std::string FilePattern(const std::string& directory, const std::string& group) { return directory + "\\*." + group; }

std::vector<std::string> GroupPatterns(const std::vector<std::string>& groups) {
    std::vector<std::string> patterns;
    patterns.reserve(groups.size());
    for (const std::string& group : groups) patterns.push_back("*." + group);
    return patterns;
}

bool MatchesGroupPattern(const std::string& pattern, const char* name) {
    // The common listing of every file needs no matching per name.
    if (pattern == "*.*") return true;
    return platform::WildcardMatch(pattern.c_str(), name);
}

}  // namespace quorva
