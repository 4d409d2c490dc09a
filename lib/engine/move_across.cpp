/*
 * Puts one entry in place at its destination first and takes the source away last. MoveAcross
 * reads the entry's status once, and that status steers what follows: a link is read and made
 * again, anything else is opened and handed to CopyFileInto. Both ways end in RemoveSource, which
 * holds the entry against that same status before it removes it.
 */
#include "quorva/engine/move_across.h"

#include <string>

#include "quorva/engine/file_copy.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

namespace {

// The source goes only while it is still what was copied; when it cannot,
// the copy goes instead, so that the entry is never in two places.
platform::OsResult RemoveSource(platform::DirectoryHandle sourceParent, platform::NameToken name,
                                const platform::EntryStatus& copied, platform::DirectoryHandle destinationParent,
                                platform::NameToken finalName) {
    auto& os = Os();
    // A second look by name, since the entry may have been swapped while the copy ran.
    platform::EntryStatus now{};
    platform::OsResult code = os.statusAt(sourceParent, name, &now);
    if (code == platform::OsCode::OK && (!platform::SameObject(now, copied) || now.flags != copied.flags)) {
        code = platform::OsCode::WRONG_KIND;
    }
    if (code == platform::OsCode::OK) code = os.removeAt(sourceParent, name, platform::REMOVE_ENTRY);
    // A failed look, a mismatch and a failed removal all end up here. The result of taking the
    // copy away is dropped, so the caller gets the failure that came first.
    if (code != platform::OsCode::OK) {
        (void)os.removeAt(destinationParent, finalName, platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
    }
    return code;
}

}  // namespace

platform::OsResult MoveAcross(platform::DirectoryHandle sourceParent, platform::NameToken name,
                              platform::DirectoryHandle destinationParent, platform::NameToken finalName) {
    auto& os = Os();
    platform::EntryStatus status{};
    platform::OsResult code = os.statusAt(sourceParent, name, &status);
    if (code != platform::OsCode::OK) return code;
    if ((status.flags & platform::LISTED_LINK) != 0) {
        std::string target;
        code = os.readLinkAt(sourceParent, name, &target);
        if (code == platform::OsCode::OK) code = os.makeLinkAt(destinationParent, finalName, &target);
        if (code != platform::OsCode::OK) return code;
        return RemoveSource(sourceParent, name, status, destinationParent, finalName);
    }
    platform::OwnedFile source;
    code = os.openFileAt(sourceParent, name, &status, source.Receive());
    if (code != platform::OsCode::OK) return code;
    FileCopyRules rules;
    rules.owner = CopyOwner::SOURCE_OWNER;
    // RemoveSource counts on this: what it removes under finalName after a failure has to be this
    // call's copy, not an older file.
    rules.replace = false;
    code = CopyFileInto(source.Get(), status, destinationParent, finalName, rules);
    // Only read: its close reports nothing that counts, and it goes before
    // its entry does.
    source.Reset();
    if (code != platform::OsCode::OK) return code;
    return RemoveSource(sourceParent, name, status, destinationParent, finalName);
}

}  // namespace quorva::engine
