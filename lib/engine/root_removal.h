/// \file
/// The removal of a removing call's root, written once: a link goes as the
/// link alone, nothing through it; a directory is opened below its parent
/// (only the very directory the call looked at, never a mount root), its
/// content is removed by the caller's own work on that handle, and then the
/// directory itself goes.
#pragma once

#include <functional>

#include "quorva/engine/root_opener.h"

namespace quorva::engine {

/// How RemoveRoot treats the root it removes.
struct RootRemoval {
    /// Every link goes as the link. Otherwise only a link to a directory
    /// does; a link to a file is no directory and is left as it is.
    bool anyLink = true;
    /// How removeAt is asked: plainly, forced, or forced only once a plain
    /// removal was refused.
    enum class Force { NEVER, ALWAYS, WHEN_REFUSED };
    Force force = Force::NEVER;  ///< plain, forced, or forced once refused
    /// An empty directory goes at once, unopened (and so also when it could
    /// be removed but not read); only when that fails is it opened.
    bool firstUnopened = false;
};

/// What became of the root.
enum class RootOutcome {
    REMOVED,  ///< the root was there and is gone now
    ABSENT,  ///< nothing to remove: gone meanwhile, or no directory and no link taken
    STAYS,  ///< the root is still there: a removal failed, the content stayed, or a mount root
};

/// root is open (RemovableRoot::Open gave OsCode::OK). emptyInside gets the root
/// directory's handle (open for the call only) and tells whether its content
/// is gone; when it is not, the root is not asked to go.
RootOutcome RemoveRoot(const RemovableRoot& root, const RootRemoval& how,
                       const std::function<bool(platform::DirectoryHandle)>& emptyInside);

}  // namespace quorva::engine
