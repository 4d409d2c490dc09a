/// \file
/// Deleting inside a directory tree by handles: every matching entry that is
/// no directory (a file, a link of any kind, a pipe, socket or device: each
/// removed as the entry itself, nothing behind it touched), and optionally
/// every directory once it is empty, and the root. The promise: nothing
/// outside the tree is deleted, whatever names it holds and whatever another
/// process swaps in meanwhile (a directory turned into a link is removed as
/// a link or not at all, never walked).
#pragma once

#include <cstdint>
#include <functional>

#include "quorva/engine/root_opener.h"
#include "quorva/engine/tree_walk.h"

namespace quorva::engine {

/// What DeleteInside and DeleteWithRoot remove, and how.
struct DeleteOptions {
    /// Which entries that are no directories go, by their text name (empty:
    /// all of them). Directory links are not asked: they go with the
    /// directories, when removeDirectories is set.
    std::function<bool(const char* name)> matches;
    /// Every directory below the root once its content is gone (post-order),
    /// and every directory link as the link alone.
    bool removeDirectories = false;
    /// Read-only entries go as well (REMOVE_FORCED); otherwise they stay and
    /// count as failed.
    bool forced = false;
    /// Only the root's own entries: no directory below it is entered (and
    /// none is removed, whatever removeDirectories says).
    bool rootOnly = false;
    /// The most directory levels below the root held open at once (HandleChain).
    size_t openLevels = DEFAULT_OPEN_LEVELS;
};

/// What a delete did.
struct DeleteCounts {
    uint64_t removed = 0;  ///< entries and directories removed (the root too)
    uint64_t failed = 0;  ///< matching entries or directories asked for that stay
    uint64_t unreadable = 0;  ///< directories that could not be walked in full
    /// Nothing asked for is left: no failure, every directory walked in full.
    bool AllGone() const { return failed == 0 && unreadable == 0; }
};

/// Deletes inside root (open; it stays, and stays open).
DeleteCounts DeleteInside(platform::DirectoryHandle root, const DeleteOptions& options);

/// Deletes what text names with its content: its root is opened as
/// RemovableRoot does (a link is removed as the link; a text with a dot
/// element, or a drive or file-system root, is refused: *refused set, nothing
/// deleted). A text naming nothing gives empty counts. A root that is no
/// directory and no link (a file) is left as it is.
DeleteCounts DeleteWithRoot(const char* text, const DeleteOptions& options, bool* refused);
/// The same for a text its caller has cut already.
DeleteCounts DeleteWithRoot(const DoorText& door, const DeleteOptions& options, bool* refused);

/// The same for a root the caller has opened already (RemovableRoot::Open
/// gave OsCode::OK), so that what it decided on that open is what goes.
DeleteCounts DeleteWithRoot(const RemovableRoot& root, const DeleteOptions& options);

}  // namespace quorva::engine
