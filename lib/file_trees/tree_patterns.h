/// \file
/// What the tree copy and delete make of the pattern part of their texts: a
/// set of wildcard patterns a name is matched against as a name (a * or ? in
/// the name is a character like any), and the directory text their searches
/// used to name.
#pragma once

#include <string>
#include <vector>

namespace quorva {

/// Matches names against a set of wildcard patterns (* and ?), letters compared without regard to case as the file system compares names.
class NameMatcher {
public:
    /// No pattern: every name.
    NameMatcher() = default;
    explicit NameMatcher(std::vector<std::string> patterns)
        : patterns_(std::move(patterns)) {}  ///< every name one of patterns matches
    bool Matches(const char* name) const;  ///< true when name matches a pattern, or there is none

private:
    std::vector<std::string> patterns_;
};

/// The copy's pattern part: its extension list is the text after the first
/// dot (or the whole part without one), in groups of three characters, every
/// file when shorter; a part ending in its only dot ("*.") names the files
/// without a dot.
NameMatcher CopyPatternMatcher(const std::string& namePart);

/// The delete's extension, the text after the dot it found (any length): ""
/// names the files without a dot, "*" every file.
NameMatcher ExtensionMatcher(const std::string& extension);

/// The directory a root text names as the old pattern searches took it: the
/// empty root is the root of the current drive, "C:" the root of C:.
std::string SearchableDirectory(const std::string& root);

}  // namespace quorva
