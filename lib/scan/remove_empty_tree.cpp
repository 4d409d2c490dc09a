#include "scan/remove_empty_tree.h"

#include <cstring>

#include "engine/root_opener.h"
#include "paths/path_names.h"
#include "platform/system_calls.h"
#include "scan/tree_clearing.h"
#include "scan/tree_roots.h"

namespace quorva {

namespace {

int RemoveRoot(const engine::RemovableRoot& root) {
    const int code = root.Remove(false);
    return code == platform::OS_REFUSED ? root.Remove(true) : code;
}

bool Remove(const char* given, bool removeLinks) {
    // A text cut short could name another directory: too long is refused.
    char path[PATH_TEXT_SIZE];
    const size_t length = strnlen(given, PATH_TEXT_SIZE);
    if (length + 2 > sizeof(path)) return false;
    std::memcpy(path, given, length + 1);
    AppendBackslash(path);
    if (listing::IsBareRootText(path)) return true;
    engine::RemovableRoot root;
    const int opened = listing::OpenRemovableRoot(path, &root);
    if (opened == platform::OS_GONE) return true;
    if (opened != platform::OS_OK) return false;
    if (root.IsLink()) {
        // The link alone goes, nothing through it; a link to a file is no
        // directory and stays.
        if (root.Status().kind != platform::LISTED_DIRECTORY_LINK) return true;
        return RemoveRoot(root) == platform::OS_OK;
    }
    if (!root.IsDirectory()) return true;
    platform::DirectoryHandle directory = platform::NO_DIRECTORY;
    const int code = root.OpenDirectory(&directory);
    if (code == platform::OS_GONE) return true;
    if (code != platform::OS_OK) return false;
    listing::ClearingRules rules;
    rules.directoryLinks = removeLinks;
    const listing::ClearingResult result = listing::ClearInside(directory, rules);
    platform::Os().closeDirectory(directory);
    return result.emptied && RemoveRoot(root) == platform::OS_OK;
}

}  // namespace

bool RemoveEmptyTree(const char* path) { return Remove(path, false); }

bool RemoveEmptyTreeAndLinks(const char* path) { return Remove(path, true); }

}  // namespace quorva
