#include "files/tree_copy.h"

#include <cstring>
#include <string>

#include "files/file_copy_verified.h"
#include "trees/directory_chain.h"
#include "trees/directory_tables.h"
#include "trees/recursive_listing.h"

namespace quorva {

int CopyTree(const char* sourceSpec, const char* destinationDirectory) {
    const std::string spec = sourceSpec;
    const size_t separator = spec.find_last_of("\\/");
    const std::string root = separator == std::string::npos ? std::string() : spec.substr(0, separator);
    const std::string namePart = separator == std::string::npos ? spec : spec.substr(separator + 1);
    const size_t dot = namePart.find('.');
    const std::string extensions = dot == std::string::npos ? namePart : namePart.substr(dot + 1);

    const uint32_t overflowsBefore = TableOverflowCount();
    const int count = ListFilesRecursive(root.c_str(), extensions.c_str(), 0);
    const bool complete = TableOverflowCount() == overflowsBefore;

    const std::string destination = destinationDirectory;
    std::string madeTarget;  // the last directory known to exist
    bool anyMade = false;
    for (int i = 0; i < count; ++i) {
        const std::string directory = fileDirectories[i];
        std::string target = destination;
        if (directory.size() > root.size()) target += "\\" + directory.substr(root.size() + 1);
        // The table holds a directory's files together: one chain per
        // directory, not per file.
        if (!anyMade || target != madeTarget) {
            if (CreateDirectoryChain(target.c_str()) != 0) return 1;
            madeTarget = target;
            anyMade = true;
        }
        const std::string source = directory + "\\" + fileNames[i];
        const std::string copy = target + "\\" + fileNames[i];
        if (CopyFileVerified(source.c_str(), copy.c_str(), 1, 1, static_cast<int64_t>(fileSizesExact[i])) != 0) {
            return 1;
        }
    }
    return complete ? 0 : 1;
}

}  // namespace quorva
