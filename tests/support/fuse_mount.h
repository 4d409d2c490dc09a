// A FUSE file system of the tests' own (support/fuse/odd_file_system.cpp)
// mounted for one test (POSIX, where libfuse3 was found), unmounted and its
// process ended when the object goes, on failure too.
#pragma once

#include <string>

namespace quorva::testing {

class FuseMount {
public:
    // Mounts program's file system in mode ("eio", "sameino") on directory
    // (made first) and waits until it serves.
    FuseMount(const std::string& program, const std::string& mode, const std::string& directory);
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string directory_;
    int process_ = -1;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace quorva::testing
