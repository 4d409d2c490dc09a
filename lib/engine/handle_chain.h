/// \file
/// The chain of directories from a walk's root down to where it stands, with
/// a bounded number of them open. Deep trees (thousands of levels) would
/// otherwise take one open handle per level; the chain keeps the deepest few
/// open. On the way back up, a level whose handle was let go is opened again
/// from the level just left (its "..", or on Windows by its identity), which
/// costs one open per level however deep the tree; only when that is not the
/// recorded directory (or cannot be had) is the level reopened from its
/// nearest open ancestor, one name at a time. Every reopened directory must
/// be the very object it was (same device and identity, IsSameDirectory): a
/// directory swapped meanwhile for another one or for a link is then "gone",
/// never entered.
///
/// A directory already on the way from the root (a bind mount of an
/// ancestor, which shows the ancestor's device and identity under another
/// name) is not entered again: the walk would never end.
///
/// The process's descriptors bound the chain: it keeps no more levels open
/// than a quarter of them, and where an open still fails for want of one
/// (the rest of the process holds many), it lets go of its shallowest open
/// level, which is reopened later like any other, and tries again, until
/// only the level it opens from is left open.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "quorva/engine/handle_budget.h"
#include "quorva/engine/name_descent.h"
#include "quorva/engine/same_directory.h"
#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// How many levels below the root a chain keeps open at most, by default;
/// fewer where the process may hold few descriptors (a quarter of its
/// limit, HandlesWithinDescriptors).
constexpr size_t DEFAULT_OPEN_LEVELS = 64;

/// The directories from a root down to a walk's current directory, one level per name token. At most openLimit levels are held open; a closed one is reopened from its nearest open ancestor when it is needed again, and only if it is still the same directory.
class HandleChain {
public:
    /// root stays the caller's: it is used, never closed. openLimit (at least
    /// 1) is the most levels below the root open at once, and never more
    /// than HandlesWithinDescriptors allows.
    HandleChain(platform::DirectoryHandle root, size_t openLimit = DEFAULT_OPEN_LEVELS);
    ~HandleChain();
    HandleChain(const HandleChain&) = delete;
    HandleChain& operator=(const HandleChain&) = delete;

    /// Opens name below the current directory (openChildDirectory: a link
    /// there is never entered) and makes it the current directory. OsCode::OK,
    /// OsCode::LOOP for a directory that is already on the way from the root (the
    /// root included), or the OS_* of the open or of its status (the chain is
    /// then as before).
    platform::OsResult Enter(platform::NameToken name);
    /// Back to the parent; the level left is closed.
    void Leave();

    /// The current directory, open: reopened from the nearest open ancestor
    /// when it had been closed. OsCode::OK and the handle (valid until the next
    /// call on the chain), or OsCode::GONE when a level on the way is no longer
    /// the directory it was (the chain stays as it is; a later Leave still
    /// works).
    platform::OsResult Current(platform::DirectoryHandle* handle);

    /// Levels below the root; 0 at the root.
    size_t Depth() const { return levels_.size(); }
    /// Handles this chain holds open now (the root not counted).
    size_t OpenCount() const { return budget_.Held(); }

private:
    class Reopening;
    struct Level {
        std::string token;  ///< the name's bytes, as the read gave them
        DirectoryIdentity id;
        platform::OwnedDirectory handle;  ///< none while the level is let go
    };
    void CloseBeyondLimit();
    platform::OsResult OpenBelow(platform::DirectoryHandle from, platform::NameToken name,
                                 platform::DirectoryHandle* opened);
    bool CloseShallowest(platform::DirectoryHandle keep);
    platform::OsResult Reopen(size_t index);
    void ReopenParentFrom(platform::DirectoryHandle child);
    platform::OsResult NoteRoot();
    void Close(Level& level);

    platform::DirectoryHandle root_;
    HandleBudget budget_;  ///< the levels held open, the deepest ones
    size_t scanFrom_ = 0;
    std::vector<Level> levels_;
    bool rootNoted_ = false;
    /// The directories on the way from the root, the root included (once its
    /// identity could be read): each only once, as Enter refuses another.
    std::unordered_set<DirectoryIdentity, DirectoryIdentityHash> onTheWay_;
};

}  // namespace quorva::engine
