#include "scan/content_total.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/same_directory.h"
#include "paths/network_drives.h"
#include "paths/path_names.h"
#include "platform/native_error.h"
#include "platform/path_style.h"
#include "platform/system_calls.h"
#include "scan/walk_threads.h"

namespace quorva {

namespace {

using platform::DirectoryHandle;
using platform::NO_DIRECTORY;

// Directories kept open for their subdirectories, all threads together. A
// directory that is not kept is closed after its read, and its
// subdirectories are reached from the nearest open directory above it, one
// name at a time, each name exactly as its directory's read gave it.
constexpr int HELD_HANDLE_BUDGET = 256;

// Up to half the budget every directory with subdirectories is kept. Beyond
// that a directory is kept only when it lies far enough below the nearest
// open one, the distance doubling with every further sixteen held, so that a
// deep chain spreads the budget over its levels (some 8000 of them) and no
// reopening walks more than a few hundred names.
constexpr int FREELY_HELD = HELD_HANDLE_BUDGET / 2;
constexpr int HELD_PER_SPACING = 16;

// A directory this many names below the nearest open one stays open whatever
// the budget says. Open handles stay bounded by the budget, the threads, and
// one more per this many levels beyond what the budget spreads over.
constexpr size_t CHAIN_LEVEL_LIMIT = 1024;

size_t SpacingFor(int held) {
    if (held < FREELY_HELD) return 1;
    return size_t{2} << ((held - FREELY_HELD) / HELD_PER_SPACING);
}

constexpr size_t BATCH_BYTES = 64 * 1024;

// How long the calling thread waits for the others between two reports.
constexpr auto REPORT_INTERVAL = std::chrono::milliseconds(50);

// At most this many directories move to an idle thread in one steal.
constexpr size_t STEAL_LIMIT = 32;

using platform::IsSeparator;

bool IsDirectory(uint32_t attributes) {
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}

// One directory of the walk. A node lives while the directory waits to be
// read or is read, and while nodes below it live (they are reached, and
// their paths are named, through the names up the chain).
struct Node {
    Node* parent;
    std::atomic<uint32_t> references{1};
    // Subdirectories not yet done, plus one for each directory below that
    // opens its subdirectories from this one's handle; at 0 the handle goes
    // (or, without a handle of its own, the hold on the anchor).
    std::atomic<uint32_t> holds{0};
    DirectoryHandle handle = NO_DIRECTORY;  // kept for the subdirectories
    bool keepsHandle = false;
    Node* anchor = nullptr;   // without a handle of its own: where its subdirectories open from
    size_t anchorLevels = 0;  // names from the anchor down to this directory
    // Which directory it is, as its status said when it was opened: so that
    // a reopened one that is another directory now is never taken for it,
    // and a directory already on the way from the start is not read again.
    engine::DirectoryIdentity id;
    bool identified = false;
    bool registered = false;  // its identity counts in the walk's registry
    // The token (the name as the file system gave it) and the name as text
    // follow the node; where they are the same bytes, they are kept once.
    uint16_t tokenBytes = 0;
    bool tokenIsName = false;
    size_t nameLength = 0;

    platform::NameToken Token() const { return platform::NameToken{this + 1, tokenBytes}; }
    const char* Name() const { return reinterpret_cast<const char*>(this + 1) + (tokenIsName ? 0 : tokenBytes); }

    static Node* Make(Node* parent, platform::NameToken token, const char* name, size_t length) {
        const bool same = token.bytes == length && std::memcmp(token.data, name, length) == 0;
        const size_t tokenRoom = same ? 0 : token.bytes;
        void* memory = ::operator new(sizeof(Node) + tokenRoom + length + 1);
        Node* node = new (memory) Node;
        node->parent = parent;
        node->tokenBytes = token.bytes;
        node->tokenIsName = same;
        node->nameLength = length;
        char* bytes = reinterpret_cast<char*>(node + 1);
        std::memcpy(bytes, token.data, tokenRoom);
        std::memcpy(bytes + tokenRoom, name, length);
        bytes[tokenRoom + length] = '\0';
        return node;
    }

};

// The identities of the directories whose nodes live (each the start or on
// the way to a directory still to do), for the loop test: only an identity
// met twice has its way up looked at, so a tree without bind mounts costs
// one lookup per directory however deep it is.
class IdentityRegistry {
public:
    // True when id was registered already.
    bool Add(const engine::DirectoryIdentity& id) {
        Shard& shard = ShardOf(id);
        std::lock_guard<std::mutex> guard(shard.lock);
        return shard.counts[id]++ > 0;
    }
    void Remove(const engine::DirectoryIdentity& id) {
        Shard& shard = ShardOf(id);
        std::lock_guard<std::mutex> guard(shard.lock);
        auto it = shard.counts.find(id);
        if (it != shard.counts.end() && --it->second == 0) shard.counts.erase(it);
    }

private:
    static constexpr size_t SHARDS = 64;
    struct Shard {
        std::mutex lock;
        std::unordered_map<engine::DirectoryIdentity, uint32_t, engine::DirectoryIdentityHash> counts;
    };
    Shard& ShardOf(const engine::DirectoryIdentity& id) {
        return shards_[(engine::DirectoryIdentityHash()(id) >> 16) % SHARDS];
    }
    Shard shards_[SHARDS];
};

// What one directory adds, taken over into the totals only when the whole
// directory was read: a directory whose read fails part-way adds nothing.
struct DirectoryTally {
    uint64_t bytes = 0;
    uint64_t files = 0;
    uint64_t allocated = 0;
    uint64_t filesAtLimit = 0;
    std::string firstFileAtLimit;
    // One after the other: the token's length (two bytes), the token, and
    // the zero-terminated name.
    std::string subdirectoryNames;
    size_t subdirectories = 0;
};

// One thread's share: its waiting directories and its totals.
struct alignas(64) Worker {
    std::mutex lock;
    std::deque<Node*> waiting;  // the owner works at the back, others steal at the front

    // Read by the calling thread for progress while the walk runs.
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint64_t> files{0};
    std::atomic<uint64_t> directories{0};
    std::atomic<uint64_t> pendingBytes{0};  // of the directory being read
    std::atomic<uint64_t> pendingFiles{0};

    // Read only after the thread has ended.
    uint64_t allocated = 0;
    uint64_t filesAtLimit = 0;
    std::string firstFileAtLimit;

    std::unique_ptr<char[]> batchBuffer;
    std::vector<const Node*> chain;  // the names a reopening goes down
};

void KeepFirst(std::string* first, const std::string& candidate) {
    if (first->empty() || candidate < *first) *first = candidate;
}

class ContentWalk {
public:
    ContentWalk(std::string start, const ContentOptions& options, unsigned threads)
        : start_(std::move(start)), options_(options), threadLimit_(threads), workers_(threads) {
        for (auto& worker : workers_) worker = std::make_unique<Worker>();
    }

    ContentTotal Run() {
        ContentTotal total;
        DirectoryHandle handle = NO_DIRECTORY;
        auto& os = platform::Os();
        if (os.openDirectory(start_.c_str(), &handle) != platform::DIRECTORY_OPENED) {
            // The reconnect-and-retry rule: the start may lie on a
            // remembered network drive that is not connected.
            ReconnectDriveOfPath(start_.c_str());
            platform::ClearNativeError();
            const int opened = os.openDirectory(start_.c_str(), &handle);
            const platform::NativeError error = platform::LastNativeError();
            if (opened != platform::DIRECTORY_OPENED) {
                // A missing start or a file holds nothing; a start that is
                // there and refused is named, once it is known to be a
                // directory.
                if (opened == platform::DIRECTORY_REFUSED && IsDirectory(GetFileAttributesLong(start_.c_str()))) {
                    NoteUnreadable(start_, error);
                }
                DeliverToCaller();
                return Finish(total);
            }
        }
        Node* root = Node::Make(nullptr, platform::NameToken{"", 0}, "", 0);
        outstanding_.store(1);
        Admit(root, handle);
        ReadDirectory(0, root, handle);
        Finished(root);
        StartThreadsIfWaiting();
        DeliverToCaller();
        WorkAsCaller();
        for (std::thread& thread : threads_) thread.join();
        DeliverToCaller();
        return Finish(total);
    }

private:
    ContentTotal Finish(ContentTotal& total) {
        for (const auto& worker : workers_) {
            total.bytes += worker->bytes.load();
            total.files += worker->files.load();
            total.directories += worker->directories.load();
            total.allocated += worker->allocated;
            total.filesAtLimit += worker->filesAtLimit;
            if (!worker->firstFileAtLimit.empty()) KeepFirst(&total.firstFileAtLimit, worker->firstFileAtLimit);
        }
        total.unreadable = unreadableCount_;
        if (options_.allocationUnit > 0) {
            total.allocated += (total.directories + total.unreadable) * options_.allocationUnit;
        }
        return total;
    }

    // The calling thread works like the others, starts them when
    // directories are waiting, and reports to the caller in between.
    void WorkAsCaller() {
        for (;;) {
            if (Node* node = Take(0)) {
                Process(0, node);
                StartThreadsIfWaiting();
                DeliverToCaller();
                continue;
            }
            if (done_.load()) return;
            {
                std::unique_lock<std::mutex> idle(idleLock_);
                ++sleeping_;
                wake_.wait_for(idle, REPORT_INTERVAL, [this] { return done_.load() || available_.load() > 0; });
                --sleeping_;
            }
            DeliverToCaller();
        }
    }

    void WorkAsHelper(size_t self) {
        for (;;) {
            if (Node* node = Take(self)) {
                Process(self, node);
                continue;
            }
            if (done_.load()) return;
            std::unique_lock<std::mutex> idle(idleLock_);
            ++sleeping_;
            wake_.wait(idle, [this] { return done_.load() || available_.load() > 0; });
            --sleeping_;
        }
    }

    void StartThreadsIfWaiting() {
        const size_t running = threads_.size() + 1;
        if (running >= threadLimit_) return;
        const size_t waiting = available_.load();
        if (waiting < 2) return;
        const size_t wanted = std::min<size_t>(waiting - 1, threadLimit_ - running);
        for (size_t i = 0; i < wanted; ++i) {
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

    // A directory of the thread's own, or else the oldest ones of another
    // (nearest the start, so the largest share of work), half of them.
    Node* Take(size_t self) {
        Worker& own = *workers_[self];
        {
            std::lock_guard<std::mutex> guard(own.lock);
            if (!own.waiting.empty()) {
                Node* node = own.waiting.back();
                own.waiting.pop_back();
                available_.fetch_sub(1);
                return node;
            }
        }
        const size_t count = workers_.size();
        Node* stolen[STEAL_LIMIT];
        for (size_t step = 1; step < count; ++step) {
            Worker& other = *workers_[(self + step) % count];
            size_t taken = 0;
            {
                std::lock_guard<std::mutex> guard(other.lock);
                taken = std::min(STEAL_LIMIT, (other.waiting.size() + 1) / 2);
                for (size_t i = 0; i < taken; ++i) {
                    stolen[i] = other.waiting.front();
                    other.waiting.pop_front();
                }
            }
            if (taken == 0) continue;
            // Only one queue is locked at a time: two threads stealing from
            // each other cannot wait for each other.
            if (taken > 1) {
                std::lock_guard<std::mutex> guard(own.lock);
                // The oldest go to the front, where others steal next.
                for (size_t i = taken; i-- > 1;) own.waiting.push_back(stolen[i]);
            }
            available_.fetch_sub(1);
            return stolen[0];
        }
        return nullptr;
    }

    void Process(size_t self, Node* node) {
        DirectoryHandle handle = NO_DIRECTORY;
        platform::ClearNativeError();
        const int opened = Open(self, node, &handle);
        if (opened == platform::OS_OK) {
            if (Admit(node, handle)) {
                ReadDirectory(self, node, handle);
            } else {
                platform::Os().closeDirectory(handle);
            }
        } else if (opened != platform::OS_GONE && opened != platform::OS_IS_LINK &&
                   opened != platform::OS_WRONG_KIND) {
            NoteUnreadable(FullPath(node), platform::LastNativeError());
        }
        // Otherwise it was removed, or something else took its name, since
        // its parent was read.
        Finished(node);
    }

    // Opens node from the nearest open directory above it, one name at a
    // time: no name is ever read as a path, and a link put in place of a
    // directory on the way is not followed.
    int Open(size_t self, Node* node, DirectoryHandle* handle) {
        const Node* parent = node->parent;
        const Node* anchor = parent->keepsHandle ? parent : parent->anchor;
        node->anchorLevels = parent->keepsHandle ? 1 : parent->anchorLevels + 1;
        std::vector<const Node*>& chain = workers_[self]->chain;
        chain.clear();
        for (const Node* n = node; n != anchor; n = n->parent) chain.push_back(n);
        auto& os = platform::Os();
        DirectoryHandle current = anchor->handle;
        for (size_t i = chain.size(); i-- > 0;) {
            DirectoryHandle next = NO_DIRECTORY;
            const int opened = os.openChildDirectory(current, chain[i]->Token(), &next);
            if (current != anchor->handle) os.closeDirectory(current);
            if (opened != platform::OS_OK) return opened;
            current = next;
            // The directory whose read listed node must be that very one
            // still; then node is what was listed, wherever the directories
            // above have gone meanwhile.
            if (i == 1 && !engine::IsSameDirectory(current, chain[1]->id)) {
                os.closeDirectory(current);
                return platform::OS_GONE;
            }
        }
        *handle = current;
        return platform::OS_OK;
    }


    // Reads one open directory to its end; keeps the handle for its
    // subdirectories or closes it, and queues them.
    void ReadDirectory(size_t self, Node* node, DirectoryHandle handle) {
        Worker& worker = *workers_[self];
        if (!worker.batchBuffer) worker.batchBuffer.reset(new char[BATCH_BYTES]);
        platform::DirectoryBatch batch{worker.batchBuffer.get(), BATCH_BYTES, 0, 0, false};
        auto& os = platform::Os();
        DirectoryTally tally;
        std::string directoryPath;  // built when a file at the limit needs it
        int read;
        platform::ClearNativeError();
        while ((read = os.readDirectoryBatch(handle, &batch)) > 0) {
            const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
            for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
                if (entry->kind == platform::LISTED_FILE) {
                    Count(entry->size, platform::ListedName(entry), node, &tally, &directoryPath);
                } else if (entry->kind == platform::LISTED_DIRECTORY) {
                    const platform::NameToken token = platform::ListedToken(entry);
                    char length[sizeof(token.bytes)];
                    std::memcpy(length, &token.bytes, sizeof(length));
                    tally.subdirectoryNames.append(length, sizeof(length));
                    tally.subdirectoryNames.append(static_cast<const char*>(token.data), token.bytes);
                    tally.subdirectoryNames.append(platform::ListedName(entry));
                    tally.subdirectoryNames.push_back('\0');
                    ++tally.subdirectories;
                }
            }
            worker.pendingBytes.store(tally.bytes, std::memory_order_relaxed);
            worker.pendingFiles.store(tally.files, std::memory_order_relaxed);
            if (self == 0) DeliverToCaller();
        }
        worker.pendingBytes.store(0, std::memory_order_relaxed);
        worker.pendingFiles.store(0, std::memory_order_relaxed);
        if (read < 0) {
            const platform::NativeError error = platform::LastNativeError();
            os.closeDirectory(handle);
            NoteUnreadable(FullPath(node), error);
            return;
        }
        worker.bytes.fetch_add(tally.bytes, std::memory_order_relaxed);
        worker.files.fetch_add(tally.files, std::memory_order_relaxed);
        worker.directories.fetch_add(1, std::memory_order_relaxed);
        worker.allocated += tally.allocated;
        if (tally.filesAtLimit > 0) {
            worker.filesAtLimit += tally.filesAtLimit;
            KeepFirst(&worker.firstFileAtLimit, tally.firstFileAtLimit);
        }
        if (tally.subdirectories == 0) {
            os.closeDirectory(handle);
            return;
        }
        Queue(self, node, handle, tally);
    }

    void Queue(size_t self, Node* node, DirectoryHandle handle, const DirectoryTally& tally) {
        node->holds.store(static_cast<uint32_t>(tally.subdirectories));
        const bool mustKeep = node->parent == nullptr || node->anchorLevels >= CHAIN_LEVEL_LIMIT;
        const int held = heldHandles_.fetch_add(1);
        if (mustKeep || (held < HELD_HANDLE_BUDGET && node->anchorLevels >= SpacingFor(held)) ||
            !node->identified) {
            node->handle = handle;
            node->keepsHandle = true;
        } else {
            heldHandles_.fetch_sub(1);
            platform::Os().closeDirectory(handle);
            Node* parent = node->parent;
            node->anchor = parent->keepsHandle ? parent : parent->anchor;
            node->anchor->holds.fetch_add(1);
        }
        node->references.fetch_add(static_cast<uint32_t>(tally.subdirectories));
        outstanding_.fetch_add(static_cast<int64_t>(tally.subdirectories));
        Worker& worker = *workers_[self];
        {
            std::lock_guard<std::mutex> guard(worker.lock);
            const char* packed = tally.subdirectoryNames.data();
            for (size_t i = 0; i < tally.subdirectories; ++i) {
                platform::NameToken token{packed + sizeof(token.bytes), 0};
                std::memcpy(&token.bytes, packed, sizeof(token.bytes));
                const char* name = packed + sizeof(token.bytes) + token.bytes;
                const size_t length = std::strlen(name);
                worker.waiting.push_back(Node::Make(node, token, name, length));
                packed = name + length + 1;
            }
        }
        available_.fetch_add(tally.subdirectories);
        if (sleeping_.load() > 0) {
            std::lock_guard<std::mutex> idle(idleLock_);
            if (tally.subdirectories > 1) {
                wake_.notify_all();
            } else {
                wake_.notify_one();
            }
        }
    }

    // Notes which directory node is (for its subdirectories to check when
    // they reopen it; one that cannot be told stays open) and whether it is
    // one already on the way from the start: a bind mount of an ancestor
    // shows the ancestor's device and identity, and reading it would repeat
    // the ancestor's content without end. False for such a loop.
    bool Admit(Node* node, DirectoryHandle handle) {
        if (engine::IdentityOf(handle, &node->id) != platform::OS_OK) return true;
        node->identified = true;
        node->registered = true;
        if (!identities_.Add(node->id)) return true;
        for (const Node* above = node->parent; above != nullptr; above = above->parent) {
            if (above->identified && above->id == node->id) return false;
        }
        return true;
    }

    // Drops one reference, and the parents' references of nodes that go.
    void Release(Node* node) {
        while (node != nullptr && node->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Node* parent = node->parent;
            if (node->registered) identities_.Remove(node->id);
            node->~Node();
            ::operator delete(node);
            node = parent;
        }
    }

    // The directory is done: its parent may let go of its handle, and when
    // nothing is left to do anywhere, the walk ends.
    void Finished(Node* node) {
        if (node->parent != nullptr) LetGo(node->parent);
        Release(node);
        if (outstanding_.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> idle(idleLock_);
            done_.store(true);
            wake_.notify_all();
        }
    }

    void LetGo(Node* node) {
        while (node != nullptr && node->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (node->keepsHandle) {
                platform::Os().closeDirectory(node->handle);
                heldHandles_.fetch_sub(1);
                return;
            }
            node = node->anchor;
        }
    }

    void Count(uint64_t size, const char* name, const Node* node, DirectoryTally* tally, std::string* directoryPath) {
        tally->bytes += size;
        ++tally->files;
        const uint64_t unit = options_.allocationUnit;
        if (unit > 0) tally->allocated += size / unit * unit + (size % unit != 0 ? unit : 0);
        if (options_.fileSizeLimit > 0 && size >= options_.fileSizeLimit) {
            ++tally->filesAtLimit;
            if (directoryPath->empty()) *directoryPath = FullPath(node);
            std::string full = *directoryPath;
            if (!full.empty() && !IsSeparator(full.back())) full.push_back(platform::PathSeparator());
            full += name;
            KeepFirst(&tally->firstFileAtLimit, full);
        }
    }

    // The names from below anchor down to node, joined by separators.
    static std::string RelativePath(const Node* node, const Node* anchor) {
        size_t length = 0;
        for (const Node* n = node; n != anchor; n = n->parent) length += n->nameLength + 1;
        std::string text(length - 1, platform::PathSeparator());
        size_t end = text.size();
        for (const Node* n = node; n != anchor; n = n->parent) {
            end -= n->nameLength;
            std::memcpy(&text[end], n->Name(), n->nameLength);
            if (end > 0) --end;
        }
        return text;
    }

    std::string FullPath(const Node* node) const {
        if (node->parent == nullptr) return start_;
        std::string below = RelativePath(node, nullptr);
        // RelativePath up to the start node gives a leading empty name.
        below.erase(0, 1);
        std::string full = start_;
        if (!full.empty() && !IsSeparator(full.back())) full.push_back(platform::PathSeparator());
        return full + below;
    }

    void NoteUnreadable(const std::string& path, const platform::NativeError& error) {
        std::lock_guard<std::mutex> guard(unreadableLock_);
        unreadable_.emplace_back(path, error);
        ++unreadableCount_;
    }

    // Warnings and progress go to the caller on its own thread.
    void DeliverToCaller() {
        if (options_.unreadable != nullptr || options_.unreadableError != nullptr) {
            std::vector<std::pair<std::string, platform::NativeError>> paths;
            {
                std::lock_guard<std::mutex> guard(unreadableLock_);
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
        ContentProgress now;
        for (const auto& worker : workers_) {
            now.bytes += worker->bytes.load(std::memory_order_relaxed) +
                         worker->pendingBytes.load(std::memory_order_relaxed);
            now.files += worker->files.load(std::memory_order_relaxed) +
                         worker->pendingFiles.load(std::memory_order_relaxed);
            now.directories += worker->directories.load(std::memory_order_relaxed);
        }
        // A directory that fails part-way takes back what it showed; the
        // counts shown never go down.
        reported_.bytes = std::max(reported_.bytes, now.bytes);
        reported_.files = std::max(reported_.files, now.files);
        reported_.directories = std::max(reported_.directories, now.directories);
        options_.progress(reported_, options_.context);
    }

    const std::string start_;
    const ContentOptions& options_;
    size_t threadLimit_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::thread> threads_;  // the helpers, started and joined by the calling thread

    std::atomic<size_t> available_{0};     // directories waiting in all queues
    std::atomic<int64_t> outstanding_{0};  // directories queued or being read
    std::atomic<int> heldHandles_{0};
    std::atomic<bool> done_{false};
    std::mutex idleLock_;
    std::condition_variable wake_;
    std::atomic<int> sleeping_{0};

    std::mutex unreadableLock_;
    // Not yet told to the caller, each with why it could not be read.
    std::vector<std::pair<std::string, platform::NativeError>> unreadable_;
    uint64_t unreadableCount_ = 0;
    ContentProgress reported_;
    IdentityRegistry identities_;
};

}  // namespace

ContentTotal SumContent(const char* path, const ContentOptions& options) {
    std::string start = path;
    if (start.size() == 2 && start[1] == ':') start.push_back('\\');
    const unsigned threads = options.threads > 0 ? std::min(options.threads, WALK_THREAD_LIMIT) : WalkThreads();
    ContentWalk walk(std::move(start), options, threads);
    return walk.Run();
}

ContentTotal SumContent(const char* path, UnreadableDirectory unreadable, void* context) {
    ContentOptions options;
    options.unreadable = unreadable;
    options.context = context;
    return SumContent(path, options);
}

}  // namespace quorva
