#include "quorva/files/directory_create.h"

#include <cstring>

#include "quorva/files/file_tests.h"
#include "quorva/files/long_path.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

bool IsDriveRoot(const char* path) {
    return path[0] != '\0' && path[1] == ':' && platform::IsSeparator(path[2]) && path[3] == '\0';
}

}  // namespace

bool CreateDirectoryPath(char* path) {
    AppendBackslash(path);
    if (!FitsPathText(path)) return false;
    if (NamesDirectory(path)) return true;
    auto& os = platform::Os();
    (void)os.makeDirectory(path);
    if (NamesDirectory(path)) return true;
    if (IsDriveRoot(path)) return false;
    char parent[PATH_TEXT_SIZE];
    std::memcpy(parent, path, std::strlen(path) + 1);
    char* separator = std::strrchr(parent, '\\');
    char* slash = std::strrchr(parent, '/');
    if (slash != nullptr && (separator == nullptr || slash > separator)) separator = slash;
    if (separator == nullptr) return false;
    // Each step cuts at least one character, so the climb ends.
    *separator = '\0';
    if (!CreateDirectoryPath(parent)) return false;
    (void)os.makeDirectory(path);
    return NamesDirectory(path);
}

}  // namespace quorva
