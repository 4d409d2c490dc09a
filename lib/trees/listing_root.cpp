#include "quorva/paths/network_drives.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/trees/listing_core.h"

namespace quorva {

platform::OsResult OpenListingRoot(const char* dir, engine::KeptRoot* root) {
    // The directory search reads "%s\\*.*" of an empty text as the root of
    // the current drive.
    const char* text = dir[0] == '\0' ? "\\" : dir;
    platform::OsResult code = root->Open(text);
    if (code == platform::OS_OK) return code;
    ReconnectDriveOfPath(text);
    return root->Open(text);
}

}  // namespace quorva
