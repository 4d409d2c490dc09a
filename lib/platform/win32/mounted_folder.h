// Win32 backend: a volume mounted in a folder, told apart from a junction.
#pragma once

#include <windows.h>

namespace quorva::platform::win32 {

// True when handle (opened as itself, not followed) is a folder a volume is
// mounted in. Such a folder is where a deleting call stops: neither what is
// mounted there nor the mount itself is removed.
bool IsMountedFolder(HANDLE handle);

}  // namespace quorva::platform::win32
