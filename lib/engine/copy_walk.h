/// \file
/// Copying the files of a directory tree by handles. Each regular file is
/// opened only when it is still the object the walk saw (never a link, pipe
/// or device) and copied by the one-file copy (file_copy.h): written in its
/// destination directory where no one sees it under its final name (a file
/// without a name where the system has such files, else, or where an older
/// file has the name, a temporary name beside it), given its times (and
/// attributes when asked) through its handle, and only then given its final
/// name: no partial file ever stands under a final name, and a copy that
/// fails leaves nothing behind. A tree copy never writes an older file where
/// it stands. Destination directories are made as the first file for them
/// comes (an existing one is used when it is a real directory, never through
/// a link). Links of any kind, pipes, sockets
/// and devices are never opened: they are left out and counted.
///
/// With the attributes kept, a copy also gets the permission bits of its
/// source (POSIX: the mode's 0777, less the process's umask, as `cp -r` gives
/// them; never wider than the source, so a read-only source gives a read-only
/// copy). A directory the copy makes is private to its owner while it is
/// filled and gets its source's bits when the walk leaves it (when the copy
/// stops early too); a directory that was there keeps its own. A file with
/// holes is copied with its holes: only its data ranges are written, and its
/// size is set at the end, a hole at its end included.
///
/// A copy never replaces a file it placed itself. Where the destination's
/// file system folds names (Windows, a casefold directory on Linux), source
/// names that land on one destination name (`A.txt` and `a.txt`) keep the
/// first of them in byte order of the names, whatever the order of the
/// read: the others are not copied and count as failed (OsCode::EXISTS).
/// Directories of such names merge into one, the same rule holding for the
/// files in them. A file that stood in the destination before the copy is
/// replaced as ever, whatever the case of its name; only in a directory
/// that stood there before and that two such source directories merge into
/// is nothing replaced by the second of them (what the first placed there
/// is not kept in memory), each file it would replace counting as failed.
#pragma once

#include <cstdint>
#include <functional>

#include "quorva/engine/own_entries.h"
#include "quorva/engine/tree_walk.h"

namespace quorva::engine {

/// Where the copy goes: opened once, when the first file to copy comes (so a
/// copy of nothing makes nothing). The engine closes what Open gave.
class CopyDestination {
public:
    virtual ~CopyDestination() = default;
    /// OsCode::OK and an open directory, or the OS_* why not.
    virtual platform::OsResult Open(platform::DirectoryHandle* opened) = 0;
    /// Whether Open made the directory itself: it then gets the source
    /// root's permission bits, as the directories below it get theirs.
    virtual bool MadeByOpen() const { return false; }
};

/// What CopyInside copies, and how.
struct CopyOptions {
    /// Which regular files are copied, by their text name (empty: all).
    std::function<bool(const char* name)> matches;
    /// Of those, which pass by their status as read right before the copy
    /// (empty: all); one that does not is neither copied nor counted.
    std::function<bool(const WalkEntry& entry, const platform::EntryStatus& status)> passes;
    /// A directory never entered, by its identity (device and identity of
    /// leftOut): the destination, where it lies inside the source.
    const platform::EntryStatus* leftOut = nullptr;
    /// Set the source's attribute word on each copy (times are always kept).
    bool keepAttributes = true;
    /// End at the first file that fails or directory that cannot be made.
    bool stopAtFailure = false;
    /// The most directory levels below the root held open at once (HandleChain).
    size_t openLevels = DEFAULT_OPEN_LEVELS;
};

/// What CopyInside did.
struct CopyCounts {
    uint64_t copied = 0;  ///< files copied
    uint64_t failed = 0;  ///< files not copied, directories not made
    uint64_t fileLinks = 0;  ///< matching links to files, left out
    uint64_t directoryLinks = 0;  ///< directory links, never entered
    uint64_t special = 0;  ///< matching pipes, sockets, devices, left out
    uint64_t unreadable = 0;  ///< source directories not walked in full
    bool stopped = false;  ///< stopAtFailure ended the copy
    platform::OsResult firstFailure;  ///< the first failure, with the system's error of it
};

/// Copies the tree below sourceRoot (open; the caller's) into destination,
/// each file to the same relative place.
CopyCounts CopyInside(platform::DirectoryHandle sourceRoot, CopyDestination& destination, const CopyOptions& options);

}  // namespace quorva::engine
