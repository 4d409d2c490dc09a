// What the POSIX tests of the handle operations share: tokens of plain
// names, a look at entries past the library, and directories opened by path.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/handle_fixture.h"
#include "quorva/platform/system_calls.h"

namespace quorva::testing {

// The token of a name: on POSIX, its bytes. name must outlive the token.
inline platform::NameToken TokenOf(const std::string& name) {
    return platform::NameToken{name.data(), static_cast<uint16_t>(name.size())};
}

// Writes a file under its exact name: no separator in it is converted.
void WriteExactly(const std::string& path, const std::string& content);

// The permission bits of the entry itself; 0 when there is none.
mode_t ModeOf(const std::string& path);

// Whether an entry stands under path (a dangling link counts).
bool Present(const std::string& path);

std::string ReadAll(platform::FileHandle file);

// A directory opened by its path for the handle operations.
struct Opened : DirectoryOwner {
    explicit Opened(const std::string& path) { result = platform::Os().openDirectory(path.c_str(), &handle).Code(); }
    int result;
};

struct Listed {
    uint8_t kind;
    uint8_t flags;
    uint64_t size;
};

// Every entry a batch read gives, by name; checks that the token of each is
// its name. kindsOnly: the read for kinds only.
std::map<std::string, Listed> ReadListing(const std::string& directory, bool kindsOnly = false);

}  // namespace quorva::testing
