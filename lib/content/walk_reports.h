/// \file
/// What the fit check's walk tells its caller while it runs: the directories
/// that could not be read and the entries it left out, noted by any thread,
/// and the counts so far. They reach the caller's callbacks (ContentOptions)
/// on the calling thread only, when that thread delivers them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "quorva/platform/native_error.h"
#include "quorva/content/content_total.h"

namespace quorva {

class WalkReports {
public:
    explicit WalkReports(const ContentOptions& options) : options_(options) {}

    /// A directory that exists but could not be read, and why; any thread.
    void NoteUnreadable(const std::string& path, const platform::NativeError& error);
    /// How many were noted.
    uint64_t UnreadableCount();
    /// An entry left out, and why (error: for ENTRY_UNREADABLE); any thread.
    void NoteLeftOut(const std::string& path, ContentLeftOut why, const platform::NativeError& error);
    /// How many were noted for why.
    uint64_t LeftOutCount(ContentLeftOut why);

    /// On the calling thread: the unreadable directories noted since the last
    /// delivery, then the counts (now), which never go down as shown: a
    /// directory that fails part-way takes back what it showed.
    void Deliver(const ContentProgress& now);
    /// Whether Deliver shows counts at all (so that they need not be summed).
    bool WantsProgress() const { return options_.progress != nullptr; }

private:
    const ContentOptions& options_;
    std::mutex lock_;
    /// Not yet told to the caller, in the order noted.
    struct Note {
        std::string path;
        bool directoryUnreadable;  ///< else left out for why
        ContentLeftOut why;
        platform::NativeError error;
    };
    void Tell(const Note& note) const;
    std::vector<Note> notes_;
    uint64_t unreadableCount_ = 0;
    uint64_t leftOutCounts_[3] = {0, 0, 0};
    ContentProgress reported_;
};

}  // namespace quorva
