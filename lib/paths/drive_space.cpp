#include "quorva/paths/drive_space.h"

#include "quorva/paths/drive_free_space.h"
#include "quorva/paths/network_drives.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

platform::OsResult QueryDriveFreeSpace(char letter, double* freeBytes) {
    *freeBytes = 0.0;
    // The root, not "S:" alone: that names the drive's working directory,
    // where another volume may be mounted.
    const char driveRoot[4] = {letter, ':', '\\', '\0'};
    ReconnectNetworkDrive(letter);
    if (letter == 0) return platform::OsCode::GONE;
    uint64_t available = 0;
    const platform::OsResult queried = platform::Os().diskFreeBytes(driveRoot, &available);
    if (!queried.Ok()) return queried;
    const double high = static_cast<double>(static_cast<uint32_t>(available >> 32));
    const double low = static_cast<double>(static_cast<uint32_t>(available & 0xFFFFFFFFu));
    *freeBytes = high * 4294967296.0 + low;
    return platform::OsCode::OK;
}

bool QueryDriveFreeBytes(char letter, double* freeBytes) { return QueryDriveFreeSpace(letter, freeBytes).Ok(); }

double GetDriveFreeBytes(char letter) {
    double freeBytes = 0.0;
    QueryDriveFreeBytes(letter, &freeBytes);
    return freeBytes;
}

}  // namespace quorva
