#include "trees/directory_chain.h"

#include <string>

#include "files/file_tests.h"
#include "platform/system_calls.h"

namespace quorva {

int CreateDirectoryChain(const char* path) {
    if (DirectoryExists(path)) return 0;
    auto& os = platform::Os();
    os.makeDirectory(path);
    if (DirectoryExists(path)) return 0;
    const std::string text = path;
    const size_t cut = text.rfind('\\');
    if (cut == std::string::npos) return 1;
    // Iterative climbs would be faster, but the chain is as deep as the text
    // has backslashes, each a name of at least one character: the recursion
    // is bounded by the text's length.
    if (CreateDirectoryChain(text.substr(0, cut).c_str()) == 0) {
        os.makeDirectory(path);
        if (DirectoryExists(path)) return 0;
    }
    return 1;
}

}  // namespace quorva
