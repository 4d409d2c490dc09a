// Trees for the directory-table tests: files made through the library's own
// OS table (so names with Latin-1 letters mean the same bytes the search
// reports), paths in the library's notation, and directory links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quorva::testing {

// A text with every slash turned into a backslash.
std::string Backslashes(const std::string& text);

class TreeDir : public TempDir {
public:
    // The folder in library notation (backslashes).
    std::string Lib(const std::string& relative = "") const;
    // A file of size bytes (sparse beyond a few MiB), parents made first.
    void File(const std::string& relative, uint64_t size = 1) const;
    void Directory(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void SetReadOnly(const std::string& relative, bool readOnly) const;
    // A directory link at relative pointing to target (both relative to the
    // folder); false with a reason when the platform makes none here.
    bool Link(const std::string& target, const std::string& relative, std::string* reason) const;
};

// The names of fileNames[from .. from + count - 1].
std::vector<std::string> ListedNames(int from, int count);

}  // namespace quorva::testing
