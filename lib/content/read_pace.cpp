#include "quorva/content/read_pace.h"

#include <algorithm>

namespace quorva {

ReadPace::ReadPace(unsigned threadLimit, bool fixed, unsigned floor)
    : limit_(std::max(1u, threadLimit)),
      fixed_(fixed),
      floor_(std::max(1u, std::min(floor, std::max(1u, threadLimit)))) {}

unsigned ReadPace::Threads(uint64_t directoriesRead) const {
    if (fixed_) return limit_;
    const std::chrono::nanoseconds average = Average();
    if (directoriesRead < ALONE_ON_A_FAST_DRIVE && average < SMALL_TREE_SLOW_DIRECTORY) return 1;
    // A drive that makes every directory wait answers many reads at once (a
    // disk's queue, a share's server), which the time of one read does not
    // show; threads that wait cost little. Only the cores' use holds the
    // walk back then (CoresIdle).
    if (reads_.Slow()) return limit_;
    const int64_t share = std::chrono::duration_cast<std::chrono::nanoseconds>(DIRECTORY_SHARE).count();
    const int64_t wanted = (average.count() + share - 1) / share;
    return static_cast<unsigned>(std::min<int64_t>(limit_, std::max<int64_t>(floor_, wanted)));
}

unsigned ReadPace::StatusReads() const {
    if (fixed_ && limit_ == 1) return 1;
    return reads_.StatusReads();
}

bool ReadPace::CoresIdle(std::chrono::steady_clock::time_point now, uint64_t processorMicroseconds) {
    if (!looked_) {
        looked_ = true;
        lookedAt_ = now;
        usedAt_ = processorMicroseconds;
        return coresIdle_;
    }
    const auto passed = std::chrono::duration_cast<std::chrono::microseconds>(now - lookedAt_).count();
    if (passed < std::chrono::duration_cast<std::chrono::microseconds>(PROCESSOR_WINDOW).count()) return coresIdle_;
    // Where the time cannot be read (0), or goes back, nothing is known.
    if (processorMicroseconds >= usedAt_ && processorMicroseconds > 0) {
        const double used = static_cast<double>(processorMicroseconds - usedAt_);
        coresIdle_ = used < BUSY_SHARE * static_cast<double>(passed) * floor_;
    }
    lookedAt_ = now;
    usedAt_ = processorMicroseconds;
    return coresIdle_;
}

}  // namespace quorva
