// Where a drive letter's directory stands among the mounts (drive_mapping.h).
#pragma once

#include <string>

#include "quorva/platform/drive_mapping.h"

namespace quorva::platform::posix {

// The mount of directory (a host path) as DriveMountOf tells it; false when
// it is not there or no directory. Nothing on the way is opened and no
// automount point triggered.
bool MountOfDirectory(const std::string& directory, DriveMount* mount, std::string* measuredRoot);

// The file that lists the system's mount points.
constexpr const char* MOUNT_TABLE = "/etc/fstab";

}  // namespace quorva::platform::posix
