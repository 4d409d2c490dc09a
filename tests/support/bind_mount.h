// A bind mount made for one test (root on Linux only), gone again when the
// object is, on failure too.
#pragma once

#include <string>

namespace quorva::testing {

class BindMount {
public:
    // Mounts the directory from on the directory at (both host paths, at
    // made first).
    BindMount(const std::string& from, const std::string& at);
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::string at_;
    bool mounted_ = false;
};

}  // namespace quorva::testing
