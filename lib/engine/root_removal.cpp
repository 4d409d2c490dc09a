/*
 * Removes a root that a RemovableRoot has opened: a link as an entry, a directory once the
 * caller's callback has emptied it through an open handle. RemoveEntry applies the force setting
 * to each removal, and OutcomeOf turns its code into the outcome.
 */
#include "quorva/engine/root_removal.h"

#include "quorva/platform/handle_owners.h"

namespace quorva::engine {

namespace {

platform::OsResult RemoveEntry(const RemovableRoot& root, RootRemoval::Force force) {
    if (force == RootRemoval::Force::ALWAYS) return root.Remove(true);
    const platform::OsResult code = root.Remove(false);
    // Only REFUSED leads to a forced second try; any other failure of the plain one is returned as
    // it is.
    return code == platform::OsCode::REFUSED && force == RootRemoval::Force::WHEN_REFUSED ? root.Remove(true) : code;
}

RootOutcome OutcomeOf(const platform::OsResult& code) {
    return code == platform::OsCode::OK ? RootOutcome::REMOVED : RootOutcome::STAYS;
}

}  // namespace

RootOutcome RemoveRoot(const RemovableRoot& root, const RootRemoval& how,
                       const std::function<bool(platform::DirectoryHandle)>& emptyInside) {
    if (root.IsLink()) {
        if (!how.anyLink && root.Status().kind != platform::LISTED_DIRECTORY_LINK) return RootOutcome::ABSENT;
        return OutcomeOf(RemoveEntry(root, how.force));
    }
    if (!root.IsDirectory()) return RootOutcome::ABSENT;
    // A failure of any kind falls through to the open. Remove counts GONE as OK, so a directory
    // that vanished before this is REMOVED, while one the open below finds missing is ABSENT.
    if (how.firstUnopened && RemoveEntry(root, how.force) == platform::OsCode::OK) return RootOutcome::REMOVED;
    platform::OwnedDirectory directory;
    const platform::OsResult code = root.OpenDirectory(directory.Receive());
    if (code == platform::OsCode::GONE) return RootOutcome::ABSENT;
    if (code != platform::OsCode::OK) return RootOutcome::STAYS;
    const bool emptied = emptyInside(directory.Get());
    // Let go of before its entry is removed: on Windows a directory still
    // open stays until its last handle closes.
    directory.Reset();
    if (!emptied) return RootOutcome::STAYS;
    return OutcomeOf(RemoveEntry(root, how.force));
}

}  // namespace quorva::engine
