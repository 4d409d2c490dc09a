#include "scan/remove_empty_tree.h"

#include <cstring>

#include "files/directory_link.h"
#include "files/file_tests.h"
#include "paths/path_names.h"
#include "platform/system_calls.h"
#include "scan/listing_core.h"

namespace quorva {

namespace {

bool Remove(const char* given, bool removeLinks, bool isRoot) {
    // A text cut short could name another directory: too long is refused.
    char path[PATH_TEXT_SIZE];
    const size_t length = strnlen(given, PATH_TEXT_SIZE);
    if (length + 2 > sizeof(path)) return false;
    std::memcpy(path, given, length + 1);
    AppendBackslash(path);
    if (!DirectoryExists(path)) return true;
    // Checked before anything is changed: clearing the attributes of a link
    // would change what it points to.
    if (IsLinkPath(path)) return removeLinks && !isRoot ? RemoveDirectoryLink(path) : false;
    auto& os = platform::Os();
    (void)os.setAttributes(path, 0);
    if (os.removeDirectory(path) == 0 || !DirectoryExists(path)) return true;
    listing::GatherSink subdirectories;
    listing::ListSubdirectories(subdirectories, path, listing::Settings());
    for (int i = 0; i < subdirectories.Count(); ++i) {
        (void)Remove(subdirectories.At(i)->path, removeLinks, false);
    }
    (void)os.removeDirectory(path);
    return !DirectoryExists(path);
}

}  // namespace

bool RemoveEmptyTree(const char* path) { return Remove(path, false, true); }

bool RemoveEmptyTreeAndLinks(const char* path) { return Remove(path, true, true); }

}  // namespace quorva
