#include "quorva/file_trees/tree_patterns.h"

#include "quorva/platform/wildcard.h"
#include "quorva/trees/extension_groups.h"

namespace quorva {

bool NameMatcher::Matches(const char* name) const {
    if (patterns_.empty()) return true;
    for (const std::string& pattern : patterns_) {
        if (platform::WildcardMatch(pattern.c_str(), name)) return true;
    }
    return false;
}

NameMatcher CopyPatternMatcher(const std::string& namePart) {
    const size_t dot = namePart.find('.');
    if (dot != std::string::npos && dot + 1 == namePart.size()) return NameMatcher({"*."});
    const std::string extensions = dot == std::string::npos ? namePart : namePart.substr(dot + 1);
    std::vector<std::string> patterns;
    for (const std::string& group : ExtensionGroups(extensions.c_str())) {
        // One group that takes every name makes the others pointless, so the patterns collected so
        // far are dropped.
        if (MatchesEveryName(group)) return NameMatcher();
        patterns.push_back("*." + group);
    }
    return NameMatcher(std::move(patterns));
}

NameMatcher ExtensionMatcher(const std::string& extension) {
    if (extension == "*") return NameMatcher();
    return NameMatcher({"*." + extension});
}

std::string SearchableDirectory(const std::string& root) {
    // On Windows a bare "C:" means the current directory of that drive, not its root.
    if (root.empty() || root.back() == ':') return root + "\\";
    return root;
}

}  // namespace quorva
