/// \file
/// A depth-first walk of a directory tree over directory handles. Each
/// directory is read in full before anything in it is visited, so a visitor
/// may delete or create entries in it without disturbing the read. Names go
/// from the read to the visitor as tokens; the walk never joins them into a
/// path that is parsed again, never enters a directory link or a link to a
/// file, and keeps at most a bounded number of directories open however deep
/// the tree (HandleChain).
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/engine/handle_chain.h"
#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"

namespace quorva::engine {

/// One entry as the walk hands it to its visitor; everything in it is valid
/// for the duration of the callback only.
struct WalkEntry {
    /// The directory that holds the entry, open; the handle for statusAt,
    /// removeAt, openFileAt and the like with token.
    platform::DirectoryHandle parent;
    platform::NameToken token;  ///< the entry's name as the file system gave it: act on this
    /// The text name, for matching and listings. With
    /// LISTED_NAME_UNCARRIED in flags it is only a rendering: act on token.
    const char* name;
    /// The entry's path below the walk's root in the library's notation
    /// ("sub\\tief\\a.txt"), for listings only: never opened.
    const char* relativePath;
    uint8_t kind;  ///< LISTED_FILE, LISTED_DIRECTORY, LISTED_DIRECTORY_LINK
    uint8_t flags;  ///< LISTED_LINK, LISTED_SPECIAL, LISTED_NAME_UNCARRIED, LISTED_READ_ONLY
    uint64_t size;  ///< files: the size the read reported; 0 otherwise
    int level;  ///< 0 for entries directly in the root, 1 below, ...
};

/// A directory the walk enters: a real directory, no link of any kind.
inline bool IsEnterable(const WalkEntry& entry) {
    return entry.kind == platform::LISTED_DIRECTORY && (entry.flags & platform::LISTED_LINK) == 0;
}

/// What a visitor tells the walk.
enum class WalkStep {
    GO_ON,  ///< for a directory before it is entered: enter it
    SKIP,  ///< before a directory: leave it unentered (After still comes)
    STOP,  ///< end the walk at once; no further callbacks
};

/// Why a directory could not be walked (or walked in full).
enum class WalkTrouble {
    NOT_OPENED,  ///< openChildDirectory failed: gone, swapped for a link, refused
    READ_FAILED,  ///< the read broke off: what came before was visited
    CHAIN_BROKEN,  ///< a reopened level was no longer the same directory
    MOUNT_BORDER,  ///< a mount root (or one that could not be told), left unentered
};

/// What a walk calls: before each entry, after each enterable directory, and for each directory it could not walk.
class TreeVisitor {
public:
    virtual ~TreeVisitor() = default;
    /// Every entry, in pre-order. For an enterable directory the answer
    /// decides whether it is entered; for other entries SKIP is GO_ON.
    virtual WalkStep Before(const WalkEntry& entry) = 0;
    /// Enterable directories only, in post-order: after the last entry below
    /// it (also when it was skipped or could not be walked), once for each
    /// Before. entry.parent is open again, or NO_DIRECTORY when the way back
    /// to it is broken (Trouble has said so).
    virtual WalkStep After(const WalkEntry& entry) {
        (void)entry;
        return WalkStep::GO_ON;
    }
    /// A directory that could not be walked, or not in full; code is the
    /// OS_* of the failing call (OsCode::FAILED for a broken read). The walk goes
    /// on with the next entry. For the root itself entry.level is -1 and
    /// entry.name and relativePath are empty.
    virtual void Trouble(const WalkEntry& entry, WalkTrouble trouble, const platform::OsResult& code) {
        (void)entry;
        (void)trouble;
        (void)code;
    }
};

/// How WalkTree walks.
struct WalkOptions {
    /// The entries of a directory that are not enterable directories come
    /// before its directories (true), or after them (false). Within each
    /// group, the order of the read.
    bool filesFirst = true;
    /// When set, the enterable directories of each directory come in this
    /// order of their text names (a stable sort: equal ones keep the order
    /// of the read), for callers whose results promise an order.
    bool (*directoryBefore)(const char* a, const char* b) = nullptr;
    /// The same for the other entries (files, links, pipes, ...), for
    /// callers whose outcome must not hang on the order of the read.
    bool (*fileBefore)(const char* a, const char* b) = nullptr;
    /// The most directory levels below the root held open at once (HandleChain).
    size_t openLevels = DEFAULT_OPEN_LEVELS;
    /// Files may come without size and read-only flag, for visitors that
    /// look at each file themselves before they act on it.
    bool kindsOnly = false;
    /// Deleting walks stop at mount points: a directory that is the root of
    /// a mounted file system (told on its open handle, bind mounts included)
    /// is left as it stands, with Trouble MOUNT_BORDER and then After.
    /// Reading walks enter them.
    bool stopAtMounts = false;
};

/// Walks the tree below root (open, the caller's; it stays open). True when
/// the walk ran to its end, false when the visitor stopped it.
[[nodiscard]] bool WalkTree(platform::DirectoryHandle root, TreeVisitor& visitor,
                            const WalkOptions& options = WalkOptions());

}  // namespace quorva::engine
