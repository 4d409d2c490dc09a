// The process's umask set for one scope, the caller's back when it ends: the
// permission bits a test expects of a copy depend on it.
#pragma once

#include <sys/stat.h>

namespace quorva::testing {

class UmaskFor {
public:
    explicit UmaskFor(mode_t mask) : saved_(umask(mask)) {}
    ~UmaskFor() { umask(saved_); }
    UmaskFor(const UmaskFor&) = delete;
    UmaskFor& operator=(const UmaskFor&) = delete;

private:
    mode_t saved_;
};

}  // namespace quorva::testing
