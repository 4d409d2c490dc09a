/// \file
/// The pseudo file systems mounted below a directory: the kernel's views of
/// itself (proc, sysfs, devtmpfs, cgroup, ...), which hold no data a copy
/// would take along, and automount points, which mount a drive when opened.
/// The fit check's walk leaves them out.
#pragma once

#include <string>
#include <vector>

namespace quorva::platform {

/// One pseudo file system below the directory asked about.
struct PseudoMount {
    std::string below;  ///< its mount point below that directory, names joined by PathSeparator()
    std::string type;  ///< the file system's type as the system names it ("proc", "sysfs", "autofs")
};

/// What pseudoMountsBelow fills.
using PseudoMounts = std::vector<PseudoMount>;

}  // namespace quorva::platform
