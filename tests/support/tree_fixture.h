// Trees for the scanner tests: a temporary folder filled from a list of
// (path, size, attributes), and helpers to read what a cursor returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quorva::testing {

struct TreeItem {
    std::string path;  // relative, with "/"; a trailing "/" makes a directory
    uint64_t size = 0;
    uint32_t attributes = 0;  // hidden and system bits, set where the platform keeps them
};

class Tree : public TempDir {
public:
    explicit Tree(const std::vector<TreeItem>& items);
    // The folder in a writable buffer, as the scanner takes it.
    std::vector<char> Buffer(const std::string& relative = "") const;
    // Whether the platform keeps an attribute bit set on an entry (POSIX keeps
    // no system bit; hidden there is the dot name).
    bool Keeps(const std::string& relative, uint32_t attribute) const;
};

// A writable copy of a text with room for a completed drive.
std::vector<char> Writable(const std::string& text);

// Makes dir the working directory for one scope and puts the old one back.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir);
    ~InDirectory();
    bool Ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

// Creates a chain of up to levels nested directories below base, one name
// per level, with one file of fileSize bytes in the deepest, by whole paths;
// with stepInto, beyond the longest whole path the platform takes by
// changing into each level (for platforms whose working directory may be as
// deep as their file system). The chain ends early where the platform
// refuses a level. Gives the levels made, -1 when the file could not be made.
int MakeDeepChain(const std::string& base, const std::string& name, int levels, uint64_t fileSize, bool stepInto);
// Removes such a chain again (the temporary folder's own clean-up works with
// whole paths, which a deep chain may outgrow).
void RemoveDeepChain(const std::string& base, const std::string& name, int levels, bool stepInto);

}  // namespace quorva::testing
