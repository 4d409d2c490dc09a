// A drive that waits, through the OS table: while it lives, every open of a
// directory by its path takes the given time before the real call, and the
// status reads in flight that the first batch read asked for are kept.
#pragma once

#include <atomic>
#include <chrono>

#include "support/scoped_system_calls.h"

namespace quorva::testing {

class WaitingOpens {
public:
    explicit WaitingOpens(std::chrono::milliseconds wait);
    ~WaitingOpens();
    WaitingOpens(const WaitingOpens&) = delete;
    WaitingOpens& operator=(const WaitingOpens&) = delete;

    // DirectoryBatch::statusReads of the first batch read (0 before it).
    unsigned FirstStatusReads() const { return firstStatusReads_.load(); }

private:
    static platform::OsResult OpenDirectory(const char* path, platform::DirectoryHandle* opened);
    static platform::OsResult ReadBatch(platform::DirectoryHandle directory, platform::DirectoryBatch* batch);

    ScopedSystemCalls scope_;
    platform::SystemCalls real_;
    std::chrono::milliseconds wait_;
    std::atomic<unsigned> firstStatusReads_{0};
    static WaitingOpens* active_;
};

}  // namespace quorva::testing
