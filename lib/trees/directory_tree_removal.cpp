#include "quorva/trees/directory_tree_removal.h"

#include "quorva/engine/root_opener.h"
#include "quorva/engine/root_removal.h"
#include "quorva/engine/tree_walk.h"
#include "quorva/platform/system_calls.h"
#include "quorva/trees/listing_core.h"

namespace quorva {

namespace {

using engine::WalkEntry;
using engine::WalkStep;
using platform::Os;

bool Removed(const platform::OsResult& code) { return code == platform::OS_OK || code == platform::OS_GONE; }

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
        // A mount point stays, and so does everything above it.
        if (leftAtBorder_) return WalkStep::STOP;
        // The way back to its parent is broken: it cannot be named any more.
        if (entry.parent == platform::NO_DIRECTORY) return WalkStep::STOP;
        return Removed(Os().removeAt(entry.parent, entry.token, platform::REMOVE_DIRECTORY)) ? WalkStep::GO_ON
                                                                                             : WalkStep::STOP;
    }

    void Trouble(const WalkEntry&, engine::WalkTrouble trouble, const platform::OsResult&) override {
        if (trouble == engine::WalkTrouble::MOUNT_BORDER) leftAtBorder_ = true;
    }

private:
    // A skipped directory's After comes right after its Before, a border's
    // right after its Trouble.
    bool removedUnopened_ = false;
    bool leftAtBorder_ = false;
};

bool RemoveEmptyDirectories(platform::DirectoryHandle directory) {
    EmptyDirectoryRemoval removal;
    engine::WalkOptions options;
    options.directoryBefore = PlainUpperBefore;
    options.stopAtMounts = true;
    // Files only keep their directory: what they are beyond their kind is
    // never asked, so no status is read for them.
    options.kindsOnly = true;
    return engine::WalkTree(directory, removal, options);
}

}  // namespace

int RemoveDirectoryTree(const char* path) {
    const engine::DoorText door = engine::CutDoorText(path);
    if (engine::IsRefusedDeleteRoot(door)) return 1;
    engine::RemovableRoot root;
    const platform::OsResult code = root.Open(door);
    if (code == platform::OS_GONE) return 0;
    if (code != platform::OS_OK) return 1;
    // A link to a directory goes as the link; any other is no directory.
    engine::RootRemoval how;
    how.anyLink = false;
    how.firstUnopened = true;
    return engine::RemoveRoot(root, how, RemoveEmptyDirectories) == engine::RootOutcome::STAYS ? 1 : 0;
}

}  // namespace quorva
