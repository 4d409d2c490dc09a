/// \file
/// What the fit check's walk tells its caller while it runs: the directories
/// that could not be read, noted by any thread, and the counts so far. Both
/// reach the caller's callbacks (ContentOptions) on the calling thread only,
/// when that thread delivers them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "quorva/platform/native_error.h"
#include "quorva/scan/content_total.h"

namespace quorva {

class WalkReports {
public:
    explicit WalkReports(const ContentOptions& options) : options_(options) {}

    /// A directory that exists but could not be read, and why; any thread.
    void NoteUnreadable(const std::string& path, const platform::NativeError& error);
    /// How many were noted.
    uint64_t UnreadableCount();

    /// On the calling thread: the unreadable directories noted since the last
    /// delivery, then the counts (now), which never go down as shown: a
    /// directory that fails part-way takes back what it showed.
    void Deliver(const ContentProgress& now);
    /// Whether Deliver shows counts at all (so that they need not be summed).
    bool WantsProgress() const { return options_.progress != nullptr; }

private:
    const ContentOptions& options_;
    std::mutex lock_;
    /// Not yet told to the caller, each with why it could not be read.
    std::vector<std::pair<std::string, platform::NativeError>> unreadable_;
    uint64_t unreadableCount_ = 0;
    ContentProgress reported_;
};

}  // namespace quorva
