#include "quorva/content/content_walk.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "quorva/engine/name_descent.h"
#include "quorva/engine/same_directory.h"
#include "quorva/paths/network_drives.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/platform/system_calls.h"
#include "quorva/content/name_units.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::DirectoryHandle;
using platform::NO_DIRECTORY;

constexpr size_t BATCH_BYTES = size_t{64} * 1024;

// How long the calling thread waits for the others between two reports.
constexpr auto REPORT_INTERVAL = std::chrono::milliseconds(50);

using platform::IsSeparator;

bool IsDirectory(uint32_t attributes) {
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

ContentWalk::ContentWalk(std::string start, const ContentOptions& options, unsigned threads, bool fixed, unsigned cores)
    : start_(std::move(start)),
      options_(options),
      threadLimit_(threads),
      fixed_(fixed),
      cores_(cores),
      allocation_(options.targetLayout != nullptr ? std::make_unique<AllocationModel>(*options.targetLayout) : nullptr),
      scratch_(threads),
      queue_(threads),
      tallies_(threads),
      reports_(options),
      pace_(threads, fixed, cores) {}

ContentTotal ContentWalk::Run() {
    platform::OwnedDirectory handle;
    auto& os = platform::Os();
    const auto opening = std::chrono::steady_clock::now();
    if (os.openDirectory(start_.c_str(), handle.Receive()) == platform::OS_OK) {
        // The start's open is the first sample: it asks the drive for every
        // name of the path, so a drive that waits shows before the start's
        // statuses are read, and they go in rings. A share at 10 ms a call
        // took 0.7 s for the start's 20 files one by one.
        pace_.Note(std::chrono::steady_clock::now() - opening);
    } else {
        // The reconnect-and-retry rule: the start may lie on a remembered
        // network drive that is not connected.
        ReconnectDriveOfPath(start_.c_str());
        const platform::OsResult opened = os.openDirectory(start_.c_str(), handle.Receive());
        if (!opened.Ok()) {
            // A missing start or a file holds nothing; a start that is there
            // and refused is named, once it is known to be a directory.
            if (opened == platform::OS_REFUSED && IsDirectory(GetFileAttributesLong(start_.c_str()))) {
                reports_.NoteUnreadable(start_, opened.native);
            }
            DeliverToCaller();
            return Finish();
        }
    }
    // Asked of the start's handle: no place below is opened to tell it.
    if (os.pseudoMountsBelow(handle.Get(), &pseudo_) != platform::OS_OK) pseudo_.clear();
    WalkNode* root = WalkNode::Make(nullptr, platform::NameToken{"", 0}, "", 0);
    outstanding_.store(1);
    // The start's read is the next sample (or the first, when its open
    // waited for a reconnection and is left out).
    const auto began = std::chrono::steady_clock::now();
    ReadDirectory(0, root, std::move(handle));
    pace_.Note(std::chrono::steady_clock::now() - began);
    Finished(root);
    StartThreadsIfWaiting();
    DeliverToCaller();
    WorkAsCaller();
    for (std::thread& thread : threads_) thread.join();
    DeliverToCaller();
    return Finish();
}

ContentTotal ContentWalk::Finish() {
    ContentTotal total;
    tallies_.AddTo(&total);
    total.unreadable = reports_.UnreadableCount();
    total.unreadableEntries = reports_.LeftOutCount(ContentLeftOut::ENTRY_UNREADABLE);
    total.loops = reports_.LeftOutCount(ContentLeftOut::LOOP) + reports_.LeftOutCount(ContentLeftOut::TOO_DEEP);
    total.leftOutMounts = std::move(leftOut_);
    std::sort(total.leftOutMounts.begin(), total.leftOutMounts.end(),
              [](const LeftOutMount& a, const LeftOutMount& b) { return a.path < b.path; });
    if (allocation_) {
        CountAllocation(&total);
    } else if (options_.allocationUnit > 0) {
        total.allocated = SaturatingAdd(
            total.allocated, SaturatingMultiply(total.directories + total.unreadable, options_.allocationUnit));
    }
    return total;
}

// The threads' folders, an unreadable one as an empty folder, and the
// folder the start becomes on the target, named as the caller named it.
void ContentWalk::CountAllocation(ContentTotal* total) const {
    AllocationSums sums;
    for (const Scratch& scratch : scratch_) sums.Add(scratch.allocation);
    allocation_->CloseEmpty(total->unreadable, &sums);
    total->allocated = allocation_->Total(sums, MeasureLastName(start_), &total->allocationRefused);
    total->allocationEstimated = allocation_->Estimated();
}

// The calling thread works like the others, starts them when directories
// are waiting, and reports to the caller in between.
void ContentWalk::WorkAsCaller() {
    for (;;) {
        if (WalkNode* node = queue_.Take(0)) {
            Process(0, node);
            StartThreadsIfWaiting();
            DeliverToCaller();
            continue;
        }
        if (queue_.Closed()) break;
        queue_.SleepAtMost(REPORT_INTERVAL);
        DeliverToCaller();
    }
    DropRecent(0);
}

void ContentWalk::WorkAsHelper(size_t self) {
    for (;;) {
        if (WalkNode* node = queue_.Take(self)) {
            Process(self, node);
            continue;
        }
        if (queue_.Closed()) break;
        queue_.Sleep();
    }
    DropRecent(self);
}

// As many threads as the drive's latency asks for (ReadPace), never more
// than directories are waiting for them, and more than the cores only while
// the cores are idle (the threads wait for the drive, not for a core).
void ContentWalk::StartThreadsIfWaiting() {
    const size_t running = threads_.size() + 1;
    size_t wanted = std::min<size_t>(threadLimit_, pace_.Threads(tallies_.Of(0).directories.load()));
    if (running >= wanted) return;
    const size_t waiting = queue_.Waiting();
    if (waiting < 2) return;
    if (!fixed_ && wanted > cores_) {
        const auto now = std::chrono::steady_clock::now();
        const bool idle =
            pace_.LookDue(now) ? pace_.CoresIdle(now, platform::Os().processorMicroseconds()) : pace_.CoresWereIdle();
        if (!idle) {
            wanted = cores_;
            if (running >= wanted) return;
        }
    }
    const size_t more = std::min<size_t>(waiting - 1, wanted - running);
    for (size_t i = 0; i < more; ++i) {
        const size_t self = threads_.size() + 1;
        try {
            threads_.emplace_back([this, self] { WorkAsHelper(self); });
        } catch (...) {
            // No more threads to be had: those running do the work.
            threadLimit_ = threads_.size() + 1;
            return;
        }
    }
}

void ContentWalk::Process(size_t self, WalkNode* node) {
    if (LeavesOut(node)) {
        Finished(node);
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    platform::OwnedDirectory handle;
    const platform::OsResult opened = Open(self, node, handle.Receive());
    if (opened.Ok()) {
        ReadDirectory(self, node, std::move(handle));
    } else if (!engine::IsReplaced(opened)) {
        reports_.NoteUnreadable(FullPath(node), opened.native);
    }
    // Otherwise it was removed, or something else took its name, since its
    // parent was read.
    pace_.Note(std::chrono::steady_clock::now() - began);
    Finished(node);
}

namespace {

// The directories from just below the anchor down to node's parent, which
// the scratch chain holds from node upwards: each must be the directory it
// was when it was read, wherever it stands now.
class WayDown final : public engine::DescentLevels {
public:
    explicit WayDown(const std::vector<const WalkNode*>& chain) : chain_(chain) {}
    platform::NameToken Name(size_t level) const override { return At(level)->Token(); }
    const engine::DirectoryIdentity& Identity(size_t level) const override { return At(level)->id; }

private:
    const WalkNode* At(size_t level) const { return chain_[chain_.size() - 1 - level]; }
    const std::vector<const WalkNode*>& chain_;
};

}  // namespace

// Opens node from the nearest open directory above it, one name at a time:
// no name is ever read as a path, a link put in place of a directory on the
// way is not followed, and every directory on the way must be the one that
// was read (node itself is what its parent's read listed).
platform::OsResult ContentWalk::Open(size_t self, WalkNode* node, DirectoryHandle* handle) {
    const WalkNode* parent = node->parent;
    const WalkNode* anchor = parent->keepsHandle ? parent : parent->anchor;
    node->anchorLevels = parent->keepsHandle ? 1 : parent->anchorLevels + 1;
    Scratch& scratch = scratch_[self];
    auto& os = platform::Os();
    if (scratch.recent == parent) return os.openChildDirectory(scratch.recentHandle.Get(), node->Token(), handle);
    std::vector<const WalkNode*>& chain = scratch.chain;
    chain.clear();
    for (const WalkNode* n = node; n != anchor; n = n->parent) chain.push_back(n);
    WayDown way(chain);
    DirectoryHandle above = NO_DIRECTORY;
    const platform::OsResult reached = engine::DescendByName(anchor->handle.Get(), chain.size() - 1, way, &above);
    if (!reached.Ok()) return reached;
    // What the descent opened on the way is only passed through.
    const platform::OwnedDirectory passing(above != anchor->handle.Get() ? above : NO_DIRECTORY);
    return os.openChildDirectory(above, node->Token(), handle);
}

// Reads one open directory to its end, once Admit has taken it after the
// first read and before anything of it is counted; keeps the handle for
// its subdirectories or closes it, and queues them.
void ContentWalk::ReadDirectory(size_t self, WalkNode* node, platform::OwnedDirectory handle) {
    Scratch& scratch = scratch_[self];
    ThreadTally& thread = tallies_.Of(self);
    if (!scratch.batchBuffer) scratch.batchBuffer.reset(new char[BATCH_BYTES]);
    platform::DirectoryBatch batch{scratch.batchBuffer.get(), BATCH_BYTES, 0, 0, false};
    batch.statusReads = pace_.StatusReads();
    auto& os = platform::Os();
    DirectoryTally tally;
    DirectoryAllocation allocation;
    if (allocation_ && node->parent != nullptr) allocation_->Open(MeasureName(node->Token()), &allocation);
    std::string directoryPath;  // built when a file at the limit needs it
    batch.wantsIdentity = true;
    batch.keepsUnread = true;
    // A failed read carries its reason, however many calls come after it.
    platform::OsResult read = os.readDirectoryBatch(handle.Get(), &batch);
    if (!Admit(node, handle.Get(), batch)) return;
    for (; read.Ok() && batch.count > 0; read = os.readDirectoryBatch(handle.Get(), &batch)) {
        const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
            if (entry->kind == platform::LISTED_FILE) {
                if (tally.AddFile(entry->size, options_)) {
                    if (directoryPath.empty()) directoryPath = FullPath(node);
                    tally.NoteAtLimit(directoryPath, platform::ListedName(entry));
                }
            } else if (entry->kind == platform::LISTED_DIRECTORY) {
                tally.AddSubdirectory(platform::ListedToken(entry), platform::ListedName(entry));
            } else if (entry->kind == platform::LISTED_UNREAD) {
                tally.AddUnreadable(platform::ListedName(entry), static_cast<int>(entry->size));
            }
            if (allocation_) CountEntry(*entry, &allocation);
        }
        thread.Pending(tally);
        if (self == 0) DeliverToCaller();
    }
    thread.Pending(DirectoryTally{});
    if (!read.Ok()) {
        handle.Reset();
        reports_.NoteUnreadable(FullPath(node), read.native);
        return;
    }
    thread.Take(tally);
    NoteUnreadableEntries(node, tally);
    if (allocation_) allocation_->Close(allocation, &scratch.allocation);
    if (tally.subdirectories == 0) return;
    Queue(self, node, handle, tally);
}

// A copy makes a directory link a link: an entry without data.
void ContentWalk::CountEntry(const platform::ListedEntry& entry, DirectoryAllocation* folder) const {
    const NameUnits name = MeasureName(platform::ListedToken(&entry));
    if (entry.kind == platform::LISTED_DIRECTORY) {
        allocation_->Subdirectory(name, folder);
    } else {
        allocation_->File(entry.kind == platform::LISTED_FILE ? entry.size : 0, name, folder);
    }
}

void ContentWalk::Queue(size_t self, WalkNode* node, platform::OwnedDirectory& handle, const DirectoryTally& tally) {
    node->holds.store(static_cast<uint32_t>(tally.subdirectories));
    const bool mustKeep = node->parent == nullptr || node->anchorLevels >= engine::CHAIN_LEVEL_LIMIT;
    // One that cannot be told from another when reopened stays open.
    if (mustKeep || !node->identified) {
        handles_.Hold();
        node->handle = std::move(handle);
        node->keepsHandle = true;
    } else if (handles_.TryHold(node->anchorLevels)) {
        node->handle = std::move(handle);
        node->keepsHandle = true;
    } else {
        KeepRecent(self, node, std::move(handle));
        WalkNode* parent = node->parent;
        node->anchor = parent->keepsHandle ? parent : parent->anchor;
        node->anchor->holds.fetch_add(1);
    }
    node->references.fetch_add(static_cast<uint32_t>(tally.subdirectories));
    outstanding_.fetch_add(static_cast<int64_t>(tally.subdirectories));
    std::vector<WalkNode*>& made = scratch_[self].made;
    made.clear();
    KeptSubdirectories kept(tally);
    for (size_t i = 0; i < tally.subdirectories; ++i) {
        platform::NameToken token{};
        const char* name = nullptr;
        size_t length = 0;
        kept.Next(&token, &name, &length);
        made.push_back(WalkNode::Make(node, token, name, length));
    }
    queue_.Push(self, made.data(), made.size());
}

// Notes which directory node is (for its subdirectories to check when they
// reopen it; one that cannot be told stays open) and whether it is one
// already on the way from the start: a bind mount of an ancestor shows the
// ancestor's device and identity, and reading it would repeat the
// ancestor's content without end. False for such a loop, and for a
// directory too deep below one that could not be told. The identity comes
// with the directory's first read where the system reads it there (the
// same open handle), or from a status call of its own.
bool ContentWalk::Admit(WalkNode* node, DirectoryHandle handle, const platform::DirectoryBatch& first) {
    const WalkNode* parent = node->parent;
    node->untoldLevels = parent != nullptr && parent->untoldLevels > 0 ? parent->untoldLevels + 1 : 0;
    bool told = true;
    if (first.identityRead) {
        node->id = engine::DirectoryIdentity{first.device, first.identity, 0};
    } else if (engine::IdentityOf(handle, &node->id) != platform::OS_OK) {
        told = false;
    }
    // Some redirectors and user-mode file systems give every directory 0:
    // such a number names nothing, neither for a loop nor for a reopening.
    if (told && node->id.identity == 0 && node->id.identityHigh == 0) told = false;
    if (told) {
        node->identified = true;
        node->registered = true;
        if (identities_.Add(node->id) && RepeatsAncestor(node)) {
            if (IsLoop(handle)) {
                reports_.NoteLeftOut(FullPath(node), ContentLeftOut::LOOP, platform::NativeError{});
                return false;
            }
            told = false;
        }
    }
    if (!told && node->untoldLevels == 0) node->untoldLevels = 1;
    if (node->untoldLevels > UNTOLD_LOOP_DEPTH) {
        reports_.NoteLeftOut(FullPath(node), ContentLeftOut::TOO_DEEP, platform::NativeError{});
        return false;
    }
    return true;
}

bool ContentWalk::RepeatsAncestor(const WalkNode* node) const {
    for (const WalkNode* above = node->parent; above != nullptr; above = above->parent) {
        if (above->identified && above->id == node->id) return true;
    }
    return false;
}

// A directory with an ancestor's identity is that very directory again only
// where it is the root of a mount (a bind mount of the ancestor): within one
// mount no directory holds itself, and the same number twice on one way
// means a file system whose numbers tell nothing (FUSE without stable
// ones). One whose mount cannot be told is taken for a loop: entering it
// might never end.
bool ContentWalk::IsLoop(DirectoryHandle handle) const {
    bool mountRoot = true;
    return platform::Os().mountBorder(handle, &mountRoot) != platform::OS_OK || mountRoot;
}

void ContentWalk::NoteUnreadableEntries(const WalkNode* node, const DirectoryTally& tally) {
    if (tally.unreadableErrors.empty()) return;
    std::string directory = FullPath(node);
    if (!directory.empty() && !IsSeparator(directory.back())) directory.push_back(platform::PathSeparator());
    const char* name = tally.unreadableNames.c_str();
    for (const int code : tally.unreadableErrors) {
        reports_.NoteLeftOut(directory + name, ContentLeftOut::ENTRY_UNREADABLE,
                             platform::NativeError{code, platform::CauseOfNativeError(code)});
        name += std::strlen(name) + 1;
    }
}

// Drops one reference, and the parents' references of nodes that go.
void ContentWalk::Release(WalkNode* node) {
    while (node != nullptr && node->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        WalkNode* parent = node->parent;
        if (node->registered) identities_.Remove(node->id);
        WalkNode::Free(node);
        node = parent;
    }
}

// A directory the budget lets go stays open for this thread until it reads
// another such: on a chain deeper than the budget spreads over, the thread
// goes on with a subdirectory of the one it just read, which then opens by
// one name where a descent from the anchor would open every level between.
// It is the very handle that was read, as a held one is; the reference keeps
// the node, so that no node made later at its address is taken for it.
void ContentWalk::KeepRecent(size_t self, WalkNode* node, platform::OwnedDirectory handle) {
    DropRecent(self);
    Scratch& scratch = scratch_[self];
    node->references.fetch_add(1);
    handles_.Hold();
    scratch.recent = node;
    scratch.recentHandle = std::move(handle);
}

void ContentWalk::DropRecent(size_t self) {
    Scratch& scratch = scratch_[self];
    if (scratch.recent == nullptr) return;
    scratch.recentHandle.Reset();
    handles_.Give();
    WalkNode* node = scratch.recent;
    scratch.recent = nullptr;
    Release(node);
}

// The directory is done: its parent may let go of its handle, and when
// nothing is left to do anywhere, the walk ends.
void ContentWalk::Finished(WalkNode* node) {
    if (node->parent != nullptr) LetGo(node->parent);
    Release(node);
    if (outstanding_.fetch_sub(1) == 1) queue_.Close();
}

void ContentWalk::LetGo(WalkNode* node) {
    while (node != nullptr && node->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (node->keepsHandle) {
            node->handle.Reset();
            handles_.Give();
            return;
        }
        node = node->anchor;
    }
}

std::string ContentWalk::FullPath(const WalkNode* node) const {
    if (node->parent == nullptr) return start_;
    std::string below = WalkNode::RelativePath(node, nullptr);
    // The names up to the start node give a leading empty name.
    below.erase(0, 1);
    std::string full = start_;
    if (!full.empty() && !IsSeparator(full.back())) full.push_back(platform::PathSeparator());
    return full + below;
}

// A pseudo file system below the start is not opened: the name decides
// first, so that the path is built only for a directory of a listed name.
bool ContentWalk::LeavesOut(const WalkNode* node) {
    if (pseudo_.empty()) return false;
    const char* name = node->Name();
    const size_t length = node->nameLength;
    for (const platform::PseudoMount& mount : pseudo_) {
        const std::string& below = mount.below;
        if (below.size() < length || below.compare(below.size() - length, length, name, length) != 0) continue;
        if (below.size() > length && below[below.size() - length - 1] != platform::PathSeparator()) continue;
        std::string walked = WalkNode::RelativePath(node, nullptr);
        walked.erase(0, 1);
        if (walked != below) continue;
        const std::lock_guard<std::mutex> hold(leftOutLock_);
        leftOut_.push_back(LeftOutMount{FullPath(node), mount.type});
        return true;
    }
    return false;
}

// Warnings and progress go to the caller on its own thread.
void ContentWalk::DeliverToCaller() {
    reports_.Deliver(reports_.WantsProgress() ? tallies_.SoFar() : ContentProgress{});
}

}  // namespace quorva
