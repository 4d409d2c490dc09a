/*
 * Collects unreadable directories under a lock from the threads that meet them, then passes them
 * and the running counts to the caller's callbacks in Deliver.
 */
#include "quorva/scan/walk_reports.h"

#include <algorithm>

namespace quorva {

void WalkReports::NoteUnreadable(const std::string& path, const platform::NativeError& error) {
    std::lock_guard<std::mutex> guard(lock_);
    unreadable_.emplace_back(path, error);
    // Counted apart from the list, because a delivery empties the list while this total has to
    // stay.
    ++unreadableCount_;
}

uint64_t WalkReports::UnreadableCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return unreadableCount_;
}

void WalkReports::Deliver(const ContentProgress& now) {
    if (options_.unreadable != nullptr || options_.unreadableError != nullptr) {
        std::vector<std::pair<std::string, platform::NativeError>> paths;
        {
            std::lock_guard<std::mutex> guard(lock_);
            // The swap empties the shared list in one short step, so the callbacks run without the
            // lock and other threads can go on noting directories meanwhile.
            paths.swap(unreadable_);
        }
        for (const auto& path : paths) {
            if (options_.unreadable != nullptr) options_.unreadable(path.first.c_str(), options_.context);
            if (options_.unreadableError != nullptr) {
                options_.unreadableError(path.first.c_str(), path.second, options_.context);
            }
        }
    }
    if (options_.progress == nullptr) return;
    // Each count keeps its own highest value: 10, 7, 12 is shown as 10, 10, 12.
    reported_.bytes = std::max(reported_.bytes, now.bytes);
    reported_.files = std::max(reported_.files, now.files);
    reported_.directories = std::max(reported_.directories, now.directories);
    options_.progress(reported_, options_.context);
}

}  // namespace quorva
