// The ways a backend reads the status of a directory's entries, each forced
// for a scope, so that a test can walk the same tree every way there is.
#pragma once

#include <string>
#include <vector>

namespace quorva::testing {

struct StatusWay {
    std::string name;  // for the failure message
    int way;
};

// Every way of this backend: on Linux in batches through a ring and one by
// one; on Windows the directory's own fetch, which reads no status apart.
std::vector<StatusWay> StatusWays();

// Forces way for its scope and puts the automatic choice back on every way
// out.
class ForcedStatusWay {
public:
    explicit ForcedStatusWay(int way);
    ~ForcedStatusWay();
    ForcedStatusWay(const ForcedStatusWay&) = delete;
    ForcedStatusWay& operator=(const ForcedStatusWay&) = delete;
};

}  // namespace quorva::testing
