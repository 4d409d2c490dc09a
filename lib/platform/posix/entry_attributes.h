// The read-only attribute set on an entry itself, never through a link.
#pragma once

#include <cstdint>

#include "quorva/platform/os_result.h"

namespace quorva::platform::posix {

// Sets or clears the read-only bit of name below directory (AT_FDCWD and a
// path too) as the attribute word asks, on the entry itself: OsCode::OK, the
// OS_* of the failure, OsCode::UNSUPPORTED for a link (which has no mode of its
// own; its target is never changed).
OsResult SetReadOnlyAt(int directory, const char* name, uint32_t attributes);

}  // namespace quorva::platform::posix
