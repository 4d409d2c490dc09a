/*
 * Delays directory opens and notes what batch reads ask for; both replacements go through active_
 * to the object and on to the real calls kept in real_.
 */
#include "support/waiting_opens.h"

#include <thread>

namespace quorva::testing {

WaitingOpens* WaitingOpens::active_ = nullptr;

WaitingOpens::WaitingOpens(std::chrono::milliseconds wait) : real_(platform::Os()), wait_(wait) {
    active_ = this;
    scope_->openDirectory = OpenDirectory;
    scope_->readDirectoryBatch = ReadBatch;
}

WaitingOpens::~WaitingOpens() { active_ = nullptr; }

platform::OsResult WaitingOpens::OpenDirectory(const char* path, platform::DirectoryHandle* opened) {
    std::this_thread::sleep_for(active_->wait_);
    return active_->real_.openDirectory(path, opened);
}

// Batch reads may come from a walk's threads at once.
platform::OsResult WaitingOpens::ReadBatch(platform::DirectoryHandle directory, platform::DirectoryBatch* batch) {
    unsigned none = 0;
    // Stored only while the value is still 0, so one thread wins: reads asking for 8, then 4,
    // leave 8.
    active_->firstStatusReads_.compare_exchange_strong(none, batch->statusReads);
    return active_->real_.readDirectoryBatch(directory, batch);
}

}  // namespace quorva::testing
