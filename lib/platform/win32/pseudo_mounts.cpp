// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

// Windows mounts no views of the kernel in its volumes' folders.
int PseudoMountsBelow(DirectoryHandle, PseudoMounts* found) {
    found->clear();
    return OS_OK;
}

}  // namespace quorva::platform::backend
