#include "support/bind_mount.h"

#include <cstdlib>
#include <filesystem>

namespace quorva::testing {

BindMount::BindMount(const std::string& from, const std::string& at) : at_(at) {
    std::error_code error;
    std::filesystem::create_directories(at_, error);
    const std::string command = "mount --bind '" + from + "' '" + at_ + "' >/dev/null 2>&1";
    mounted_ = std::system(command.c_str()) == 0;
}

BindMount::~BindMount() {
    if (!mounted_) return;
    // A lazy unmount when something still holds it: the mount never outlives
    // the test.
    const std::string command = "umount '" + at_ + "' >/dev/null 2>&1 || umount -l '" + at_ + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
}

}  // namespace quorva::testing
