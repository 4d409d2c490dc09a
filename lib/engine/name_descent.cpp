/*
 * Walks from an open ancestor down through recorded levels, going on from a handle the caller
 * still holds or else opening the level by name and checking its identity. The DescentLevels
 * defaults hold and keep nothing, so a caller that gives only names and identities gets just the
 * last directory handed back.
 */
#include "quorva/engine/name_descent.h"

#include <utility>

#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

platform::DirectoryHandle DescentLevels::Held(size_t) const { return platform::NO_DIRECTORY; }

platform::OsResult DescentLevels::OpenChild(platform::DirectoryHandle from, platform::NameToken name,
                                            platform::DirectoryHandle* opened) {
    return Os().openChildDirectory(from, name, opened);
}

bool DescentLevels::Keep(size_t, platform::DirectoryHandle) { return false; }

platform::OsResult DescendByName(platform::DirectoryHandle ancestor, size_t count, DescentLevels& levels,
                                 platform::DirectoryHandle* reached) {
    platform::DirectoryHandle from = ancestor;
    platform::OwnedDirectory passing;  // opened only to reach the next level
    // With count 2 and nothing held or kept, level 0 waits in passing while level 1 is opened
    // below it, is closed when level 1 takes its place, and level 1 is released to the caller.
    for (size_t i = 0; i < count; ++i) {
        platform::DirectoryHandle opened = levels.Held(i);
        // Stays empty for a held level, so the caller's own handle never ends up in passing.
        platform::OwnedDirectory owned;
        if (opened == platform::NO_DIRECTORY) {
            platform::OsResult code = levels.OpenChild(from, levels.Name(i), owned.Receive());
            if (code == platform::OsCode::OK) code = CheckSameDirectory(owned.Get(), levels.Identity(i));
            if (code != platform::OsCode::OK) return IsReplaced(code) ? platform::OsCode::GONE : code;
            opened = owned.Get();
            // A handle the caller took must leave owned, or it would be closed twice.
            if (levels.Keep(i, opened)) (void)owned.Release();
        }
        // The level above, when it was only passed through, goes now.
        passing = std::move(owned);
        from = opened;
    }
    *reached = passing ? passing.Release() : from;
    return platform::OsCode::OK;
}

}  // namespace quorva::engine
