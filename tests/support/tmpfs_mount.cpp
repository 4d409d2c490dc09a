#include "support/tmpfs_mount.h"

#include <cstdlib>
#include <filesystem>

namespace quorva::testing {

namespace {

std::string Slashes(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

}  // namespace

TmpfsMount::TmpfsMount(const std::string& directory, uint64_t bytes) : directory_(Slashes(directory)) {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    const std::string command =
        "mount -t tmpfs -o size=" + std::to_string(bytes) + " quorva-test '" + directory_ + "' >/dev/null 2>&1";
    mounted_ = std::system(command.c_str()) == 0;
    if (!mounted_) reason_ = "cannot mount a tmpfs here (root on Linux is needed)";
}

TmpfsMount::~TmpfsMount() {
    if (!mounted_) return;
    // A busy mount (a directory of it still open somewhere) is detached
    // lazily, as the other mounts of the tests are, so that none outlives
    // its test.
    const std::string command =
        "umount '" + directory_ + "' >/dev/null 2>&1 || umount -l '" + directory_ + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
}

}  // namespace quorva::testing
