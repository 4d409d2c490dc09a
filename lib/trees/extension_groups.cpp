#include "trees/extension_groups.h"

#include <cstring>

namespace quorva {

std::vector<std::string> ExtensionGroups(const char* extensions) {
    const size_t length = std::strlen(extensions);
    if (length < 3) return {"*"};
    std::vector<std::string> groups;
    for (size_t at = 0; at + 3 <= length; at += 3) groups.emplace_back(extensions + at, 3);
    return groups;
}

std::string FilePattern(const std::string& directory, const std::string& group) {
    return directory + "\\*." + group;
}

}  // namespace quorva
