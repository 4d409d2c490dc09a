// A directory bind-mounted onto another for one test (root on Linux only),
// unmounted again when the object goes, on failure too.
#pragma once

#include <string>

namespace quorva::testing {

class BindMount {
public:
    BindMount(const std::string& source, const std::string& target);
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::string target_;
    bool mounted_ = false;
};

}  // namespace quorva::testing
