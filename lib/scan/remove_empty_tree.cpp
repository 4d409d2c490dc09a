#include "quorva/scan/remove_empty_tree.h"

#include <cstring>

#include "quorva/engine/root_opener.h"
#include "quorva/engine/root_removal.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"
#include "quorva/scan/tree_clearing.h"
#include "quorva/scan/tree_roots.h"

namespace quorva {

namespace {

bool Remove(const char* given, bool removeLinks) {
    // A text cut short could name another directory: too long is refused.
    char path[PATH_TEXT_SIZE];
    const size_t length = strnlen(given, PATH_TEXT_SIZE);
    if (length + 2 > sizeof(path)) return false;
    std::memcpy(path, given, length + 1);
    AppendBackslash(path);
    if (listing::IsBareRootText(path)) return true;
    engine::RemovableRoot root;
    const platform::OsResult opened = listing::OpenRemovableRoot(engine::CutDoorText(path), &root);
    if (opened == platform::OS_GONE) return true;
    if (opened != platform::OS_OK) return false;
    // A link goes as the link alone, nothing through it; a link to a file
    // is no directory and stays.
    engine::RootRemoval how;
    how.anyLink = false;
    how.force = engine::RootRemoval::Force::WHEN_REFUSED;
    listing::ClearingRules rules;
    rules.directoryLinks = removeLinks;
    const auto emptied = [&rules](platform::DirectoryHandle directory) {
        return listing::ClearInside(directory, rules).emptied;
    };
    return engine::RemoveRoot(root, how, emptied) != engine::RootOutcome::STAYS;
}

}  // namespace

bool RemoveEmptyTree(const char* path) { return Remove(path, false); }

bool RemoveEmptyTreeAndLinks(const char* path) { return Remove(path, true); }

}  // namespace quorva
