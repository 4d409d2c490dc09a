/*
 * Starts a given program as a child process, then polls the directory until statfs finds a FUSE
 * file system on it. The destructor goes backwards: it unmounts first, as that lets the child end
 * by itself, and then waits for the child. Where the constructor stops early, mounted_ and
 * process_ tell the destructor what there is to undo.
 */
#include "support/fuse_mount.h"

#include <signal.h>
#include <spawn.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace quorva::testing {

namespace {

constexpr long FUSE_MAGIC = 0x65735546;

// A plain directory answers statfs too, with the type of the file system it lies on, so the type
// must be compared as well.
bool Serves(const std::string& directory) {
    struct statfs info;
    return statfs(directory.c_str(), &info) == 0 && static_cast<long>(info.f_type) == FUSE_MAGIC;
}

}  // namespace

FuseMount::FuseMount(const std::string& program, const std::string& mode, const std::string& directory)
    : directory_(directory) {
    if (program.empty()) {
        reason_ = "libfuse3 was not found when the tests were built";
        return;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        reason_ = "no /dev/fuse to mount a FUSE file system with";
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    std::vector<char*> arguments{const_cast<char*>(program.c_str()), const_cast<char*>(mode.c_str()),
                                 const_cast<char*>(directory_.c_str()), nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        reason_ = "cannot start " + program;
        return;
    }
    process_ = child;
    // At most 500 waits of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !mounted_; ++i) {
        mounted_ = Serves(directory_);
        if (!mounted_) usleep(10000);
    }
    if (!mounted_) reason_ = "the FUSE file system did not come up (fuse3 installed?)";
}

FuseMount::~FuseMount() {
    if (mounted_) {
        const std::string command =
            "fusermount3 -u " + directory_ + " >/dev/null 2>&1 || umount -l " + directory_ + " >/dev/null 2>&1";
        (void)std::system(command.c_str());
    }
    // With no child process_ is still -1, which waitpid takes for any child and kill for every
    // process it may signal.
    if (process_ <= 0) return;
    // Unmounted, it ends by itself; one that never came up is ended here.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(process_, nullptr, WNOHANG) == process_) return;
        usleep(10000);
    }
    kill(process_, SIGKILL);
    waitpid(process_, nullptr, 0);
}

}  // namespace quorva::testing
