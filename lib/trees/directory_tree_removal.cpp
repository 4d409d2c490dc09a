#include "trees/directory_tree_removal.h"

#include "engine/root_opener.h"
#include "engine/tree_walk.h"
#include "platform/system_calls.h"
#include "trees/listing_core.h"

namespace quorva {

namespace {

using engine::WalkEntry;
using engine::WalkStep;
using platform::Os;

bool Removed(int code) { return code == platform::OS_OK || code == platform::OS_GONE; }

class EmptyDirectoryRemoval : public engine::TreeVisitor {
public:
    WalkStep Before(const WalkEntry& entry) override {
        if (engine::IsEnterable(entry)) {
            // An empty directory goes at once, unopened and unread.
            if (Os().removeAt(entry.parent, entry.token, platform::REMOVE_DIRECTORY) == platform::OS_OK) {
                removedUnopened_ = true;
                return WalkStep::SKIP;
            }
            return WalkStep::GO_ON;
        }
        if (entry.kind != platform::LISTED_DIRECTORY_LINK) return WalkStep::GO_ON;
        return Removed(Os().removeAt(entry.parent, entry.token, platform::REMOVE_ENTRY)) ? WalkStep::GO_ON
                                                                                       : WalkStep::STOP;
    }

    WalkStep After(const WalkEntry& entry) override {
        if (removedUnopened_) {
            removedUnopened_ = false;
            return WalkStep::GO_ON;
        }
        // The way back to its parent is broken: it cannot be named any more.
        if (entry.parent == platform::NO_DIRECTORY) return WalkStep::STOP;
        return Removed(Os().removeAt(entry.parent, entry.token, platform::REMOVE_DIRECTORY)) ? WalkStep::GO_ON
                                                                                           : WalkStep::STOP;
    }

private:
    // A skipped directory's After comes right after its Before.
    bool removedUnopened_ = false;
};

// 0 when the root directory is gone at the end, 1 when it stays.
int RemoveRootDirectory(const engine::RemovableRoot& root) {
    if (root.Remove(false) == platform::OS_OK) return 0;
    platform::DirectoryHandle directory = platform::NO_DIRECTORY;
    const int code = root.OpenDirectory(&directory);
    if (code == platform::OS_GONE) return 0;
    if (code != platform::OS_OK) return 1;
    EmptyDirectoryRemoval removal;
    engine::WalkOptions options;
    options.directoryBefore = PlainUpperBefore;
    const bool walked = engine::WalkTree(directory, removal, options);
    Os().closeDirectory(directory);
    if (!walked) return 1;
    return root.Remove(false) == platform::OS_OK ? 0 : 1;
}

}  // namespace

int RemoveDirectoryTree(const char* path) {
    if (engine::IsRefusedDeleteRoot(path)) return 1;
    engine::RemovableRoot root;
    const int code = root.Open(path);
    if (code == platform::OS_GONE) return 0;
    if (code != platform::OS_OK) return 1;
    if (root.IsLink()) {
        // A link to a directory goes as the link; any other is no directory.
        if (root.Status().kind != platform::LISTED_DIRECTORY_LINK) return 0;
        return root.Remove(false) == platform::OS_OK ? 0 : 1;
    }
    if (!root.IsDirectory()) return 0;
    return RemoveRootDirectory(root);
}

}  // namespace quorva
