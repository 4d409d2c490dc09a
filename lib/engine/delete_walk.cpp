#include "engine/delete_walk.h"

#include "engine/root_opener.h"
#include "platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

namespace {

class DeleteVisitor : public TreeVisitor {
public:
    DeleteVisitor(const DeleteOptions& options, DeleteCounts* counts) : options_(options), counts_(counts) {}

    WalkStep Before(const WalkEntry& entry) override {
        if (IsEnterable(entry)) return WalkStep::GO_ON;
        const bool directoryLink = entry.kind != platform::LISTED_FILE;
        if (!(directoryLink ? options_.removeDirectories : Matches(entry))) return WalkStep::GO_ON;
        if (!directoryLink && !options_.forced && IsReadOnly(entry)) return WalkStep::GO_ON;
        Count(Os().removeAt(entry.parent, entry.token, platform::REMOVE_ENTRY | Forced()));
        return WalkStep::GO_ON;
    }

    WalkStep After(const WalkEntry& entry) override {
        if (options_.removeDirectories && entry.parent == platform::NO_DIRECTORY) {
            ++counts_->failed;
        } else if (options_.removeDirectories) {
            Count(Os().removeAt(entry.parent, entry.token, platform::REMOVE_DIRECTORY | Forced()));
        }
        return WalkStep::GO_ON;
    }

    void Trouble(const WalkEntry&, WalkTrouble, int code) override {
        // A directory that went away meanwhile left nothing to delete.
        if (code != platform::OS_GONE) ++counts_->unreadable;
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

    bool Matches(const WalkEntry& entry) const { return !options_.matches || options_.matches(entry.name); }
    int Forced() const { return options_.forced ? platform::REMOVE_FORCED : 0; }

    void Count(int code) {
        if (code == platform::OS_OK) ++counts_->removed;
        else if (code != platform::OS_GONE) ++counts_->failed;
    }

    const DeleteOptions& options_;
    DeleteCounts* counts_;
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
    WalkTree(root, visitor, walk);
    return counts;
}

DeleteCounts DeleteWithRoot(const char* text, const DeleteOptions& options, bool* refused) {
    DeleteCounts counts;
    *refused = IsRefusedDeleteRoot(text);
    if (*refused) return counts;
    RemovableRoot root;
    int code = root.Open(text);
    if (code == platform::OS_GONE) return counts;
    if (code != platform::OS_OK) {
        ++counts.failed;
        return counts;
    }
    if (root.IsLink()) {
        code = root.Remove(options.forced);
    } else if (root.IsDirectory()) {
        platform::DirectoryHandle directory = platform::NO_DIRECTORY;
        code = root.OpenDirectory(&directory);
        if (code == platform::OS_GONE) return counts;
        if (code == platform::OS_OK) {
            counts = DeleteInside(directory, options);
            Os().closeDirectory(directory);
            code = root.Remove(options.forced);
        }
    } else {
        return counts;  // a file or other entry: no tree to delete
    }
    if (code == platform::OS_OK) ++counts.removed;
    else ++counts.failed;
    return counts;
}

}  // namespace quorva::engine
