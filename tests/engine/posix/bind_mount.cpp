/*
 * Mounts and unmounts by running the system's commands through the shell; the exit status kept in
 * mounted_ decides whether the destructor has a mount to undo.
 */
#include "bind_mount.h"

#include <cstdlib>
#include <filesystem>

namespace quorva::testing {

BindMount::BindMount(const std::string& source, const std::string& target) : target_(target) {
    std::error_code error;
    std::filesystem::create_directories(target, error);
    const std::string command = "mount --bind '" + source + "' '" + target + "' >/dev/null 2>&1";
    mounted_ = std::system(command.c_str()) == 0;
}

BindMount::~BindMount() {
    if (!mounted_) return;
    // umount -l detaches a target that is still busy, where plain umount fails.
    const std::string command = "umount '" + target_ + "' >/dev/null 2>&1 || umount -l '" + target_ + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
}

}  // namespace quorva::testing
