/// \file
/// The extension strings of the directory tables: three-character extensions
/// written one after the other ("TXTDOC" is TXT and DOC). Characters beyond
/// the last whole group are ignored; a text shorter than three characters
/// stands for every file, as the single extension "*".
#pragma once

#include <string>
#include <vector>

namespace quorva {

/// The groups in order, each as it goes into the pattern "%s\\*.%s".
std::vector<std::string> ExtensionGroups(const char* extensions);

/// The pattern "%s\\*.%s" of a directory and one group.
std::string FilePattern(const std::string& directory, const std::string& group);

/// True for the group that matches every name ("*"), whose pattern "*.*" is
/// also the one that lists subdirectories.
inline bool MatchesEveryName(const std::string& group) { return group == "*"; }

/// The name patterns of the groups, "*." and each group, for walks that read
/// whole directories and match the names themselves as the search would.
std::vector<std::string> GroupPatterns(const std::vector<std::string>& groups);

/// Whether name matches one pattern of GroupPatterns (the directory search's
/// wildcards, without regard to case).
bool MatchesGroupPattern(const std::string& pattern, const char* name);

}  // namespace quorva
