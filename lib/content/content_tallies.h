/// \file
/// The sums and counts of the fit check's walk: what one directory adds
/// (DirectoryTally), taken over into its thread's tally only when the whole
/// directory was read, so that a directory whose read fails part-way adds
/// nothing; and the threads' tallies together (ContentTallies), which the
/// calling thread reads for progress while the walk runs and adds up when
/// it has ended.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorva/platform/handle_operations.h"
#include "quorva/content/content_total.h"

namespace quorva {

/// Keeps in *first the candidate that comes first in byte order.
void KeepFirst(std::string* first, const std::string& candidate);

/// What one directory adds.
struct DirectoryTally {
    uint64_t bytes = 0;
    uint64_t files = 0;
    uint64_t allocated = 0;
    uint64_t filesAtLimit = 0;
    std::string firstFileAtLimit;
    /// One after the other: the token's length (two bytes), the token, and
    /// the zero-terminated name.
    std::string subdirectoryNames;
    size_t subdirectories = 0;
    /// The entries whose status could not be read: their zero-terminated
    /// names one after the other, and each one's native error.
    std::string unreadableNames;
    std::vector<int> unreadableErrors;

    /// Counts a file of size bytes as options ask; true when it is at the
    /// size limit (the caller then names it with NoteAtLimit).
    bool AddFile(uint64_t size, const ContentOptions& options);
    /// The file name in directoryPath is at the size limit.
    void NoteAtLimit(const std::string& directoryPath, const char* name);
    /// Keeps the name of an entry whose status could not be read, and why.
    void AddUnreadable(const char* name, int error);
    /// Keeps a subdirectory's token and name for the queue.
    void AddSubdirectory(platform::NameToken token, const char* name);
};

/// Walks the subdirectories a DirectoryTally kept, in order.
class KeptSubdirectories {
public:
    explicit KeptSubdirectories(const DirectoryTally& tally) : packed_(tally.subdirectoryNames.data()) {}
    /// The next one's token and name (with its length).
    void Next(platform::NameToken* token, const char** name, size_t* length);

private:
    const char* packed_;
};

/// One thread's share of the totals.
struct alignas(64) ThreadTally {
    // Read by the calling thread for progress while the walk runs.
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint64_t> files{0};
    std::atomic<uint64_t> directories{0};
    std::atomic<uint64_t> pendingBytes{0};  ///< of the directory being read
    std::atomic<uint64_t> pendingFiles{0};

    // Read only after the thread has ended.
    uint64_t allocated = 0;
    uint64_t filesAtLimit = 0;
    std::string firstFileAtLimit;

    /// What the directory being read has counted so far (shown as progress).
    void Pending(const DirectoryTally& tally);
    /// The whole directory was read: its tally counts.
    void Take(const DirectoryTally& tally);
};

/// The tallies of all threads.
class ContentTallies {
public:
    explicit ContentTallies(size_t threads);
    ThreadTally& Of(size_t self) { return *tallies_[self]; }
    /// The threads' counts so far, the directories being read included.
    ContentProgress SoFar() const;
    /// Adds every thread's tally to total; only once the threads have ended.
    void AddTo(ContentTotal* total) const;

private:
    std::vector<std::unique_ptr<ThreadTally>> tallies_;
};

}  // namespace quorva
