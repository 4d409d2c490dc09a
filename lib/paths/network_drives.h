/// \file
/// Reconnection of remembered network drives.
///
/// The reconnect-and-retry rule of the library's file and directory functions:
/// when opening, finding or testing a path fails, ReconnectDriveOfPath(path)
/// and exactly one more try with the unchanged path.
#pragma once

namespace quorva {

/// What ReconnectNetworkDrive found and did.
enum ReconnectResult {
    RECONNECTED = 0,  ///< was remembered and unavailable, is connected again
    ALREADY_CONNECTED = 1,  ///< a network connection that is available
    NOT_RECONNECTED = 2,  ///< no network connection, name too long, or connecting failed
    NO_DRIVE_LETTER = 3,  ///< the letter was the character 0
};

/// Letter in either case; the connection stays remembered in the user's profile.
ReconnectResult ReconnectNetworkDrive(char letter);

/// Reconnects the path's drive letter if the path begins with one.
void ReconnectDriveOfPath(const char* path);

/// Visits D to Z; with verbose, prints a line per opened or open network drive.
/// Always 0.
int ReconnectAllNetworkDrives(bool verbose);

}  // namespace quorva
