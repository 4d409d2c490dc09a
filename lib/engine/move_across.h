/// \file
/// Moving one entry to another file system, where no rename reaches: the
/// entry itself goes, never what a link leads to.
#pragma once

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// Moves name below sourceParent to finalName below destinationParent (on
/// another file system or volume). A link arrives as a link (where the
/// system can make one; OsCode::UNSUPPORTED otherwise). A regular file arrives as
/// a copy written without a name and named when whole, with its owner,
/// group, mode and times where the caller may give them, and its extended
/// attributes with them; where the owner or group cannot be kept, the
/// set-user-ID and set-group-ID bits are dropped and file capabilities are
/// not carried. The source is removed by its directory handle afterwards,
/// and only when it is still the object that was copied; otherwise, or when
/// its removal fails, the copy goes again and the source stays. Nothing
/// under finalName is replaced (OsCode::EXISTS); a directory, pipe, socket or
/// device is never moved (OsCode::WRONG_KIND). OsCode::OK, or the OS_* of the first
/// failure.
platform::OsResult MoveAcross(platform::DirectoryHandle sourceParent, platform::NameToken name,
                              platform::DirectoryHandle destinationParent, platform::NameToken finalName);

}  // namespace quorva::engine
