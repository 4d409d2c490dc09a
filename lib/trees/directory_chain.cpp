#include "quorva/trees/directory_chain.h"

#include <string>

#include "quorva/files/file_tests.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

int CreateDirectoryChain(const char* path) {
    if (NamesDirectory(path)) return 0;
    auto& os = platform::Os();
    os.makeDirectory(path);
    if (NamesDirectory(path)) return 0;
    const std::string text = path;
    // A caller's text may separate with either character: both reach the
    // platform as separators ("C:/a" on Windows, "/home/a" on POSIX).
    const size_t cut = text.find_last_of("\\/");
    if (cut == std::string::npos || cut == 0) return 1;
    // Iterative climbs would be faster, but the chain is as deep as the text
    // has separators, each a name of at least one character: the recursion
    // is bounded by the text's length.
    if (CreateDirectoryChain(text.substr(0, cut).c_str()) == 0) {
        os.makeDirectory(path);
        if (NamesDirectory(path)) return 0;
    }
    return 1;
}

}  // namespace quorva
