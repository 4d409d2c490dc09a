/*
 * Gathers findings from the walking threads under one lock and passes them to the caller's
 * callbacks in Deliver. Delivery empties the queued notes but leaves the totals, so the counts
 * cover notes already told.
 */
#include "quorva/content/walk_reports.h"

#include <algorithm>

namespace quorva {

void WalkReports::NoteUnreadable(const std::string& path, const platform::NativeError& error) {
    std::lock_guard<std::mutex> guard(lock_);
    // The reason is only a filler here: Tell does not read it for a directory, and leftOutCounts_
    // stays as it is.
    notes_.push_back(Note{path, true, ContentLeftOut::ENTRY_UNREADABLE, error});
    ++unreadableCount_;
}

uint64_t WalkReports::UnreadableCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return unreadableCount_;
}

void WalkReports::NoteLeftOut(const std::string& path, ContentLeftOut why, const platform::NativeError& error) {
    std::lock_guard<std::mutex> guard(lock_);
    notes_.push_back(Note{path, false, why, error});
    ++leftOutCounts_[static_cast<size_t>(why)];
}

uint64_t WalkReports::LeftOutCount(ContentLeftOut why) {
    std::lock_guard<std::mutex> guard(lock_);
    return leftOutCounts_[static_cast<size_t>(why)];
}

void WalkReports::Tell(const Note& note) const {
    // Points into the note, which Deliver drops after its loop, so a callback must copy a path it
    // keeps.
    const char* path = note.path.c_str();
    if (!note.directoryUnreadable) {
        if (options_.leftOut != nullptr) options_.leftOut(path, note.why, note.error, options_.context);
        return;
    }
    if (options_.unreadable != nullptr) options_.unreadable(path, options_.context);
    if (options_.unreadableError != nullptr) options_.unreadableError(path, note.error, options_.context);
}

void WalkReports::Deliver(const ContentProgress& now) {
    if (options_.unreadable != nullptr || options_.unreadableError != nullptr || options_.leftOut != nullptr) {
        std::vector<Note> notes;
        {
            std::lock_guard<std::mutex> guard(lock_);
            // Swapped out so that callbacks run without the lock: a slow one does not hold up
            // threads adding notes, and one that asks for a count does not deadlock.
            notes.swap(notes_);
        }
        for (const Note& note : notes) Tell(note);
    }
    if (options_.progress == nullptr) return;
    // Each count keeps its own peak: after 10 files shown, a sum of 7 still shows 10.
    reported_.bytes = std::max(reported_.bytes, now.bytes);
    reported_.files = std::max(reported_.files, now.files);
    reported_.directories = std::max(reported_.directories, now.directories);
    options_.progress(reported_, options_.context);
}

}  // namespace quorva
