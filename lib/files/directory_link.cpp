#include "quorva/files/directory_link.h"

#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

bool IsLinkPath(const char* path) {
    const uint32_t attributes = GetFileAttributesLong(path);
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_REPARSE_POINT) != 0;
}

bool RemoveDirectoryLink(const char* path) {
    auto& os = platform::Os();
    // A directory removal never follows the link, and neither does the
    // removal of a file.
    if (os.deleteDirectory(path) == 0) return true;
    (void)os.removeFile(path);
    return GetFileAttributesLong(path) == platform::INVALID_ATTRIBUTES;
}

}  // namespace quorva
