/// \file
/// The fit check's walk (SumContent, content_total.h): several threads read
/// directories at once, each open directory read to its end in batches, its
/// files summed and its subdirectories queued. Its parts: the directories of
/// the walk (walk_node.h), the queue they wait in (walk_queue.h), the open
/// handles it holds (engine/handle_budget.h), the sums (content_tallies.h),
/// what it tells the caller (walk_reports.h), the reads it keeps in flight
/// (read_pace.h) and the loop test (identity_registry.h).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quorva/engine/handle_budget.h"
#include "quorva/content/allocation_model.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/os_result.h"
#include "quorva/platform/pseudo_mounts.h"
#include "quorva/content/content_tallies.h"
#include "quorva/content/content_total.h"
#include "quorva/content/identity_registry.h"
#include "quorva/content/read_pace.h"
#include "quorva/content/walk_node.h"
#include "quorva/content/walk_queue.h"
#include "quorva/content/walk_reports.h"

namespace quorva {

class ContentWalk {
public:
    /// start: the path as the caller gave it ("D:" completed to its root).
    /// threads: the most threads; fixed when QUORVA_THREADS or the options
    /// set them.
    /// cores: this machine's (WalkCores), asked once.
    ContentWalk(std::string start, const ContentOptions& options, unsigned threads, bool fixed, unsigned cores);
    ContentWalk(const ContentWalk&) = delete;
    ContentWalk& operator=(const ContentWalk&) = delete;

    /// Walks the whole tree once.
    ContentTotal Run();

private:
    /// Each thread's own buffers, reused from directory to directory.
    struct Scratch {
        std::unique_ptr<char[]> batchBuffer;
        std::vector<const WalkNode*> chain;  ///< the names a reopening goes down
        std::vector<WalkNode*> made;  ///< the subdirectories of one directory
        AllocationSums allocation;  ///< the folders this thread read, by the target's format
        /// The directory this thread read last among those the budget let
        /// go, still open and referenced: its subdirectory taken next opens
        /// from it by one name instead of going down from the anchor again.
        WalkNode* recent = nullptr;
        platform::OwnedDirectory recentHandle;
    };

    ContentTotal Finish();
    void WorkAsCaller();
    void WorkAsHelper(size_t self);
    void StartThreadsIfWaiting();
    void Process(size_t self, WalkNode* node);
    platform::OsResult Open(size_t self, WalkNode* node, platform::DirectoryHandle* handle);
    void ReadDirectory(size_t self, WalkNode* node, platform::OwnedDirectory handle);
    void CountEntry(const platform::ListedEntry& entry, DirectoryAllocation* folder) const;
    void CountAllocation(ContentTotal* total) const;
    void Queue(size_t self, WalkNode* node, platform::OwnedDirectory& handle, const DirectoryTally& tally);
    bool Admit(WalkNode* node, platform::DirectoryHandle handle, const platform::DirectoryBatch& first);
    bool RepeatsAncestor(const WalkNode* node) const;
    bool IsLoop(platform::DirectoryHandle handle) const;
    void NoteUnreadableEntries(const WalkNode* node, const DirectoryTally& tally);
    void Release(WalkNode* node);
    void KeepRecent(size_t self, WalkNode* node, platform::OwnedDirectory handle);
    void DropRecent(size_t self);
    void Finished(WalkNode* node);
    void LetGo(WalkNode* node);
    std::string FullPath(const WalkNode* node) const;
    bool LeavesOut(const WalkNode* node);
    void DeliverToCaller();

    const std::string start_;
    const ContentOptions& options_;
    size_t threadLimit_;
    const bool fixed_;  ///< the threads are set, not paced
    const size_t cores_;
    std::unique_ptr<const AllocationModel> allocation_;  ///< with ContentOptions::targetLayout
    std::vector<Scratch> scratch_;
    std::vector<std::thread> threads_;  ///< the helpers, started and joined by the calling thread

    WalkQueue queue_;
    ContentTallies tallies_;
    WalkReports reports_;
    ReadPace pace_;
    engine::HandleBudget handles_{engine::HandlesWithinDescriptors(engine::WALK_HANDLE_BUDGET)};
    IdentityRegistry identities_;
    std::atomic<int64_t> outstanding_{0};  ///< directories queued or being read
    /// The pseudo file systems below the start, asked before the walk begins
    /// and only read after; those met go to leftOut_.
    platform::PseudoMounts pseudo_;
    std::mutex leftOutLock_;
    std::vector<LeftOutMount> leftOut_;
};

}  // namespace quorva
