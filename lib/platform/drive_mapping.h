// Where drive letters are the library's own rather than the system's: how a
// person maps one.
#pragma once

#include <string>

namespace quorva::platform {

// POSIX, where a drive letter names the directory an environment variable
// gives: true, the variable for letter (A to Z, either case;
// "QUORVA_DRIVE_D") and whether letter names a directory now (its variable
// is set, or it is C:, which is "/" without one). False on Windows, whose
// drive letters are the system's, and for a character that is no letter.
bool DriveMappingOf(char letter, std::string* variable, bool* mapped);

/// Where the directory of a mapped drive letter stands among the mounts.
enum class DriveMount {
    ROOT,  ///< the root of a file system: its own space is measured
    INSIDE,  ///< a directory inside a file system, whose space is measured
    /// A mount point /etc/fstab lists, with nothing mounted on it: the drive
    /// is not ready, as an empty card reader is (its space would be the
    /// space of the file system below).
    NOT_MOUNTED,
};

/// POSIX: true for a letter (either case) that names a directory which is
/// there, with that directory, where it stands and, for INSIDE, the root of
/// the file system it lies in (whose space the drive reports). The look
/// never triggers an automount point (one counts as ROOT: the mount of the
/// automounter stands there). False on Windows and otherwise.
bool DriveMountOf(char letter, std::string* directory, DriveMount* mount, std::string* measuredRoot);

}  // namespace quorva::platform
