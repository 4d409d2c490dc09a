#include "quorva/engine/root_removal.h"

#include "quorva/platform/handle_owners.h"

namespace quorva::engine {

namespace {

int RemoveEntry(const RemovableRoot& root, RootRemoval::Force force) {
    if (force == RootRemoval::Force::ALWAYS) return root.Remove(true);
    const int code = root.Remove(false);
    return code == platform::OS_REFUSED && force == RootRemoval::Force::WHEN_REFUSED ? root.Remove(true) : code;
}

RootOutcome OutcomeOf(int code) { return code == platform::OS_OK ? RootOutcome::REMOVED : RootOutcome::STAYS; }

}  // namespace

RootOutcome RemoveRoot(const RemovableRoot& root, const RootRemoval& how,
                       const std::function<bool(platform::DirectoryHandle)>& emptyInside) {
    if (root.IsLink()) {
        if (!how.anyLink && root.Status().kind != platform::LISTED_DIRECTORY_LINK) return RootOutcome::ABSENT;
        return OutcomeOf(RemoveEntry(root, how.force));
    }
    if (!root.IsDirectory()) return RootOutcome::ABSENT;
    if (how.firstUnopened && RemoveEntry(root, how.force) == platform::OS_OK) return RootOutcome::REMOVED;
    platform::OwnedDirectory directory;
    const int code = root.OpenDirectory(directory.Receive());
    if (code == platform::OS_GONE) return RootOutcome::ABSENT;
    if (code != platform::OS_OK) return RootOutcome::STAYS;
    const bool emptied = emptyInside(directory.Get());
    // Let go of before its entry is removed: on Windows a directory still
    // open stays until its last handle closes.
    directory.Reset();
    if (!emptied) return RootOutcome::STAYS;
    return OutcomeOf(RemoveEntry(root, how.force));
}

}  // namespace quorva::engine
