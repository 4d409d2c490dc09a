// Where drive letters are the library's own rather than the system's
// (POSIX): where the directory a letter maps to stands. The table's
// driveMappingOf and driveMountOf tell (system_call_list.h).
#pragma once

namespace quorva::platform {

/// Where the directory of a mapped drive letter stands among the mounts.
enum class DriveMount {
    ROOT,  ///< the root of a file system: its own space is measured
    INSIDE,  ///< a directory inside a file system, whose space is measured
    /// A mount point /etc/fstab lists, with nothing mounted on it: the drive
    /// is not ready, as an empty card reader is (its space would be the
    /// space of the file system below).
    NOT_MOUNTED,
};

}  // namespace quorva::platform
