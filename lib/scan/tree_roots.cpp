#include "quorva/scan/tree_roots.h"

#include "quorva/paths/network_drives.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/path_style.h"

namespace quorva::listing {

namespace {

using platform::IsSeparator;

// The search of the working directory has the empty text; the engine opens
// it by its own name.
const char* OpenedText(const char* text) { return text[0] == '\0' ? "." : text; }

}  // namespace

bool IsBareRootText(const char* text) {
    // Each test guards the next read, so a short text is not read past its end; "C:\" is bare,
    // "C:" is not.
    if (text[0] != '\0' && text[1] == ':' && IsSeparator(text[2]) && text[3] == '\0') return true;
    // Without this the loop below would accept the empty text.
    if (text[0] == '\0') return false;
    for (const char* at = text; *at != '\0'; ++at) {
        if (!IsSeparator(*at)) return false;
    }
    return true;
}

platform::OsResult OpenKeptRoot(const char* text, engine::KeptRoot* root) {
    platform::OsResult code = root->Open(OpenedText(text));
    if (code == platform::OS_OK) return code;
    ReconnectDriveOfPath(text);
    return root->Open(OpenedText(text));
}

platform::OsResult OpenRemovableRoot(const engine::DoorText& door, engine::RemovableRoot* root) {
    platform::OsResult code = root->Open(door);
    if (code == platform::OS_OK || code == platform::OS_REFUSED) return code;
    ReconnectDriveOfPath(door.text.c_str());
    return root->Open(door);
}

}  // namespace quorva::listing
