// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// Windows mounts no views of the kernel in its volumes' folders.
OsResult PseudoMountsBelow(DirectoryHandle, PseudoMounts* found) {
    found->clear();
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
