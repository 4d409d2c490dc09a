// Win32 backend: only code for the Windows API and its C runtime.
#include <windows.h>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

void QuietErrorBoxes() {
    // Without this an empty card reader or disc drive met on the way raises
    // a "no disk" box, and a batch job stands still until someone clicks it
    // away; with it the call fails and the tool says so. What the process
    // had set before is kept.
    const UINT quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    const UINT before = SetErrorMode(quiet);
    SetErrorMode(before | quiet);
}

}  // namespace quorva::platform::backend
