/// \file
/// Going back down a tree by name from a directory still open above: every
/// level is opened by its name token below the one before (openChildDirectory,
/// so a link put in its place is never entered) and must be the very
/// directory recorded for it (CheckSameDirectory). The handle chain reopens
/// its levels this way, and the fit check's walk the directories above the
/// one it reads next.
#pragma once

#include <cstddef>

#include "quorva/engine/same_directory.h"
#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// Whatever stands under a recorded name now is not the directory that was
/// there: it is gone, a link or not a directory at all. A walk leaves such a
/// name out silently; any other failure is one to report.
inline bool IsReplaced(const platform::OsResult& result) {
    return result.Is(platform::OsCode::GONE) || result.Is(platform::OsCode::IS_LINK) ||
           result.Is(platform::OsCode::WRONG_KIND);
}

/// The levels a descent goes through, numbered from just below the open
/// ancestor down, as its caller keeps them.
class DescentLevels {
public:
    /// The name of level below its parent, as the parent's read gave it.
    virtual platform::NameToken Name(size_t level) const = 0;
    /// The directory level was when it was first opened.
    virtual const DirectoryIdentity& Identity(size_t level) const = 0;
    /// The level's directory when the caller holds it open still (the
    /// descent goes on from it and never closes it), NO_DIRECTORY otherwise.
    virtual platform::DirectoryHandle Held(size_t level) const;
    /// Opens name below from; by default openChildDirectory.
    virtual platform::OsResult OpenChild(platform::DirectoryHandle from, platform::NameToken name,
                                         platform::DirectoryHandle* opened);
    /// Offered every level opened anew and found the same: true when the
    /// caller takes the handle (and closes it), false to have the descent
    /// close it once the level below is open.
    virtual bool Keep(size_t level, platform::DirectoryHandle opened);

protected:
    ~DescentLevels() = default;
};

/// Goes down from ancestor (open, the caller's) through levels 0 .. count - 1.
/// OsCode::OK and *reached, the directory of the last level (ancestor when count
/// is 0): the caller's to close unless it was held or kept. OsCode::GONE when a
/// level is replaced (IsReplaced) or is another directory than the one
/// recorded, or the OS_* of an open or status read that failed; nothing the
/// descent opened stays open then besides what Keep took.
platform::OsResult DescendByName(platform::DirectoryHandle ancestor, size_t count, DescentLevels& levels,
                                 platform::DirectoryHandle* reached);

}  // namespace quorva::engine
