// A tmpfs of an exact size mounted for one test (root on Linux only), gone
// again when the object is, on failure too.
#pragma once

#include <cstdint>
#include <string>

namespace quorva::testing {

class TmpfsMount {
public:
    // directory in library notation; it is created first.
    TmpfsMount(const std::string& directory, uint64_t bytes);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string directory_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace quorva::testing
