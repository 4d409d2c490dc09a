// Win32 backend: the rename of an open entry into a directory handle. The
// new name is given relative to the directory's handle where the volume
// takes that; a network share wants no directory handle in the call (and
// some file-system drivers ignore it), so there the directory's own NT path,
// as the system names the open directory, carries the name, and the entry
// is looked up below the handle afterwards: a text that led elsewhere is
// noticed and the move undone. A relative rename into another directory is
// looked up as well, and where it went astray the path form moves it on.
#pragma once

#include <windows.h>

#include <cstdint>

#include "quorva/platform/os_result.h"

namespace quorva::platform::win32 {

// Moves entry (open with DELETE access; it stands as fromName below
// fromParent) to name below toParent, replacing a file there. remote: the
// caller knows toParent to lie on a network drive. An OS_* result; on any
// failure the entry stays where it was (or is taken back there).
OsResult RenameInto(HANDLE entry, HANDLE fromParent, const void* fromName, uint16_t fromBytes, HANDLE toParent,
                    bool remote, const void* name, uint16_t bytes);

}  // namespace quorva::platform::win32
