#include "quorva/paths/network_drives.h"

#include <cstdio>
#include <cstring>

#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

constexpr int RETRY_COPY_SIZE = 304;

}  // namespace

ReconnectResult ReconnectNetworkDrive(char letter) {
    if (letter == 0) return NO_DRIVE_LETTER;
    const char driveText[3] = {letter, ':', '\0'};
    char remoteName[platform::REMOTE_NAME_BYTES];
    std::memset(remoteName, 0, sizeof(remoteName));
    uint32_t size = sizeof(remoteName);
    auto& os = platform::Os();
    const uint32_t status = os.getConnection(driveText, remoteName, &size);
    if (status == platform::NET_OK) return ALREADY_CONNECTED;
    if (status != platform::NET_CONNECTION_UNAVAIL) return NOT_RECONNECTED;
    remoteName[sizeof(remoteName) - 1] = '\0';
    return os.addConnection(driveText, remoteName) == platform::NET_OK ? RECONNECTED : NOT_RECONNECTED;
}

void ReconnectDriveOfPath(const char* path) {
    // Only the first two characters decide; the copy is bounded like the
    // library's retry copy, so an over-long path cannot overrun it.
    char copy[RETRY_COPY_SIZE];
    (void)std::snprintf(copy, sizeof(copy), "%s", path);
    if (copy[0] == '\0' || copy[1] != ':') return;
    char letter = copy[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    ReconnectNetworkDrive(letter);
}

int ReconnectAllNetworkDrives(bool verbose) {
    auto& os = platform::Os();
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        const char driveText[3] = {letter, ':', '\0'};
        const int type = os.driveType(driveText);
        // Only types below removable are tried; a remote drive counts as open and is merely
        // reported, and other types are passed over silently. A failed reconnection prints nothing
        // and the loop goes on.
        if (type < platform::DRIVE_TYPE_REMOVABLE) {
            const ReconnectResult result = ReconnectNetworkDrive(letter);
            if (verbose && result == RECONNECTED) {
                std::printf("... Netzlaufwerk %c geoeffnet\n", letter);
            } else if (verbose && result == ALREADY_CONNECTED) {
                std::printf("... Netzlaufwerk %c ist bereits geoeffnet\n", letter);
            }
        } else if (type == platform::DRIVE_TYPE_REMOTE && verbose) {
            std::printf("... Netzlaufwerk %c ist bereits geoeffnet\n", letter);
        }
    }
    return 0;
}

}  // namespace quorva
