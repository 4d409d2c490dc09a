#include "quorva/engine/delete_walk.h"

#include "quorva/engine/root_removal.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

namespace {

class DeleteVisitor : public TreeVisitor {
public:
    DeleteVisitor(const DeleteOptions& options, DeleteCounts* counts) : options_(options), counts_(counts) {}

    WalkStep Before(const WalkEntry& entry) override {
        if (IsEnterable(entry)) return options_.rootOnly ? WalkStep::SKIP : WalkStep::GO_ON;
        const bool directoryLink = entry.kind != platform::LISTED_FILE;
        if (!(directoryLink ? RemovesDirectories() : Matches(entry))) return WalkStep::GO_ON;
        if (!directoryLink && !options_.forced && IsReadOnly(entry)) return WalkStep::GO_ON;
        Count(Os().removeAt(entry.parent, entry.token, platform::REMOVE_ENTRY | Forced()));
        return WalkStep::GO_ON;
    }

    WalkStep After(const WalkEntry& entry) override {
        if (leftAtBorder_) {
            leftAtBorder_ = false;  // counted by Trouble; the mount point stays
        } else if (RemovesDirectories() && entry.parent == platform::NO_DIRECTORY) {
            ++counts_->failed;
        } else if (RemovesDirectories()) {
            Count(Os().removeAt(entry.parent, entry.token, platform::REMOVE_DIRECTORY | Forced()));
        }
        return WalkStep::GO_ON;
    }

    void Trouble(const WalkEntry&, WalkTrouble trouble, const platform::OsResult& code) override {
        if (trouble == WalkTrouble::MOUNT_BORDER) {
            // A mount point stays with all that is mounted there, like an
            // entry that could not be deleted.
            ++counts_->failed;
            leftAtBorder_ = true;
            return;
        }
        // A directory that went away meanwhile left nothing to delete.
        if (code != platform::OsCode::GONE) ++counts_->unreadable;
    }

private:
    // Where the system lets a directory's owner remove any entry (POSIX),
    // a read-only file would go without a forced delete; it stays, as it
    // does where the system itself protects it. The read's own look at the
    // entry tells, as a search would before a delete.
    bool IsReadOnly(const WalkEntry& entry) {
        if ((entry.flags & platform::LISTED_READ_ONLY) == 0) return false;
        ++counts_->failed;
        return true;
    }

    bool RemovesDirectories() const { return options_.removeDirectories && !options_.rootOnly; }
    bool Matches(const WalkEntry& entry) const { return !options_.matches || options_.matches(entry.name); }
    int Forced() const { return options_.forced ? platform::REMOVE_FORCED : 0; }

    void Count(const platform::OsResult& code) {
        if (code == platform::OsCode::OK) ++counts_->removed;
        else if (code != platform::OsCode::GONE) ++counts_->failed;
    }

    const DeleteOptions& options_;
    DeleteCounts* counts_;
    // A border's After comes right after its Trouble.
    bool leftAtBorder_ = false;
};

}  // namespace

DeleteCounts DeleteInside(platform::DirectoryHandle root, const DeleteOptions& options) {
    DeleteCounts counts;
    DeleteVisitor visitor(options, &counts);
    WalkOptions walk;
    walk.openLevels = options.openLevels;
    // A forced delete asks nothing of a file but its kind, and where the
    // directory's read tells the kind, no look at each file is needed.
    walk.kindsOnly = options.forced;
    walk.stopAtMounts = true;
    // The counts tell what went and what stays; the visitor never stops.
    (void)WalkTree(root, visitor, walk);
    return counts;
}

DeleteCounts DeleteWithRoot(const char* text, const DeleteOptions& options, bool* refused) {
    return DeleteWithRoot(CutDoorText(text), options, refused);
}

DeleteCounts DeleteWithRoot(const DoorText& door, const DeleteOptions& options, bool* refused) {
    DeleteCounts counts;
    *refused = IsRefusedDeleteRoot(door);
    if (*refused) return counts;
    RemovableRoot root;
    const platform::OsResult code = root.Open(door);
    if (code == platform::OsCode::GONE) return counts;
    if (code != platform::OsCode::OK) {
        ++counts.failed;
        return counts;
    }
    return DeleteWithRoot(root, options);
}

DeleteCounts DeleteWithRoot(const RemovableRoot& root, const DeleteOptions& options) {
    DeleteCounts counts;
    RootRemoval how;
    how.force = options.forced ? RootRemoval::Force::ALWAYS : RootRemoval::Force::NEVER;
    const RootOutcome outcome = RemoveRoot(root, how, [&](platform::DirectoryHandle directory) {
        counts = DeleteInside(directory, options);
        return true;  // the root is asked to go all the same: what stays makes it fail
    });
    if (outcome == RootOutcome::REMOVED) ++counts.removed;
    else if (outcome == RootOutcome::STAYS) ++counts.failed;
    return counts;
}

}  // namespace quorva::engine
