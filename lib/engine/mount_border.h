/// \file
/// Where a deleting call stops: the root of a mounted file system or volume.
/// A mount point below a deleting root is left as it stands, with whatever is
/// mounted there; a mount root is never a deleting root. The look is taken on
/// the open directory, never on a text opened again.
#pragma once

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// OsCode::OK when directory (open) is no mount root; OsCode::REFUSED when it is one;
/// the OS_* of the look when it failed: what cannot be told is treated as a
/// border too.
platform::OsResult DeletingBorder(platform::DirectoryHandle directory);

}  // namespace quorva::engine
