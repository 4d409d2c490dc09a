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
#include <vector>

#include "paths/network_drives.h"
#include "paths/path_names.h"
#include "platform/system_calls.h"
#include "scan/walk_threads.h"

namespace quorva {

namespace {

using platform::DirectoryHandle;
using platform::NO_DIRECTORY;

// Directories kept open for their subdirectories, all threads together. A
// directory beyond the budget is closed after its read, and its
// subdirectories are opened from the nearest open directory above it by a
// relative path of several names.
constexpr int HELD_HANDLE_BUDGET = 256;

// A relative path from an open directory is kept below this length (with
// room for one more name): a directory whose own relative path has grown
// this long stays open whatever the budget says. Open handles stay bounded
// by the budget, the threads, and the path length over this limit.
constexpr size_t RELATIVE_PATH_LIMIT = 3000;
constexpr size_t NAME_ROOM = 512;

constexpr size_t BATCH_BYTES = 64 * 1024;

// How long the calling thread waits for the others between two reports.
constexpr auto REPORT_INTERVAL = std::chrono::milliseconds(50);

// At most this many directories move to an idle thread in one steal.
constexpr size_t STEAL_LIMIT = 32;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDirectory(uint32_t attributes) {
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}

// One directory of the walk. A node lives while the directory waits to be
// read or is read, and while nodes below it live (their paths are built
// from the names up the chain).
struct Node {
    Node* parent;
    std::atomic<uint32_t> references{1};
    // Subdirectories not yet done, plus one for each directory below that
    // opens its subdirectories from this one's handle; at 0 the handle goes
    // (or, without a handle of its own, the hold on the anchor).
    std::atomic<uint32_t> holds{0};
    DirectoryHandle handle = NO_DIRECTORY;  // kept for the subdirectories
    bool keepsHandle = false;
    Node* anchor = nullptr;          // without a handle of its own: where its subdirectories open from
    size_t anchorDistance = 0;       // length of the relative path that opened it
    size_t nameLength = 0;

    const char* Name() const { return reinterpret_cast<const char*>(this + 1); }

    static Node* Make(Node* parent, const char* name, size_t length) {
        void* memory = ::operator new(sizeof(Node) + length + 1);
        Node* node = new (memory) Node;
        node->parent = parent;
        node->nameLength = length;
        char* text = reinterpret_cast<char*>(node + 1);
        std::memcpy(text, name, length);
        text[length] = '\0';
        return node;
    }

    // Drops one reference, and the parents' references of nodes that go.
    static void Release(Node* node) {
        while (node != nullptr && node->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Node* parent = node->parent;
            node->~Node();
            ::operator delete(node);
            node = parent;
        }
    }
};

// What one directory adds, taken over into the totals only when the whole
// directory was read: a directory whose read fails part-way adds nothing.
struct DirectoryTally {
    uint64_t bytes = 0;
    uint64_t files = 0;
    uint64_t allocated = 0;
    uint64_t filesAtLimit = 0;
    std::string firstFileAtLimit;
    std::string subdirectoryNames;  // zero-terminated one after the other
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
            const int opened = os.openDirectory(start_.c_str(), &handle);
            if (opened != platform::DIRECTORY_OPENED) {
                // A missing start or a file holds nothing; a start that is
                // there and refused is named, once it is known to be a
                // directory.
                if (opened == platform::DIRECTORY_REFUSED && IsDirectory(GetFileAttributesLong(start_.c_str()))) {
                    NoteUnreadable(start_);
                }
                DeliverToCaller();
                return Finish(total);
            }
        }
        Node* root = Node::Make(nullptr, "", 0);
        outstanding_.store(1);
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
        Node* parent = node->parent;
        Node* anchor = parent->keepsHandle ? parent : parent->anchor;
        std::string relative = RelativePath(node, anchor);
        node->anchorDistance = relative.size();
        DirectoryHandle handle = NO_DIRECTORY;
        const int opened = platform::Os().openDirectoryAt(anchor->handle, relative.c_str(), &handle);
        if (opened == platform::DIRECTORY_OPENED) {
            ReadDirectory(self, node, handle);
        } else if (opened == platform::DIRECTORY_REFUSED) {
            NoteUnreadable(FullPath(node));
        }
        // DIRECTORY_GONE: removed since its parent was read.
        Finished(node);
    }

    // Reads one open directory to its end; keeps the handle for its
    // subdirectories or closes it, and queues them.
    void ReadDirectory(size_t self, Node* node, DirectoryHandle handle) {
        Worker& worker = *workers_[self];
        if (!worker.batchBuffer) worker.batchBuffer.reset(new char[BATCH_BYTES]);
        platform::DirectoryBatch batch{worker.batchBuffer.get(), BATCH_BYTES, 0, 0};
        auto& os = platform::Os();
        DirectoryTally tally;
        std::string directoryPath;  // built when a file at the limit needs it
        int read;
        while ((read = os.readDirectoryBatch(handle, &batch)) > 0) {
            const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
            for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
                if (entry->kind == platform::LISTED_FILE) {
                    Count(entry->size, platform::ListedName(entry), node, &tally, &directoryPath);
                } else if (entry->kind == platform::LISTED_DIRECTORY) {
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
            os.closeDirectory(handle);
            NoteUnreadable(FullPath(node));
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
        const bool mustKeep = node->parent == nullptr || node->anchorDistance + NAME_ROOM >= RELATIVE_PATH_LIMIT;
        if (heldHandles_.fetch_add(1) < HELD_HANDLE_BUDGET || mustKeep) {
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
            const char* name = tally.subdirectoryNames.c_str();
            for (size_t i = 0; i < tally.subdirectories; ++i) {
                const size_t length = std::strlen(name);
                worker.waiting.push_back(Node::Make(node, name, length));
                name += length + 1;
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

    // The directory is done: its parent may let go of its handle, and when
    // nothing is left to do anywhere, the walk ends.
    void Finished(Node* node) {
        if (node->parent != nullptr) LetGo(node->parent);
        Node::Release(node);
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
            if (!full.empty() && !IsSeparator(full.back())) full.push_back('\\');
            full += name;
            KeepFirst(&tally->firstFileAtLimit, full);
        }
    }

    // The names from below anchor down to node, joined by separators.
    static std::string RelativePath(const Node* node, const Node* anchor) {
        size_t length = 0;
        for (const Node* n = node; n != anchor; n = n->parent) length += n->nameLength + 1;
        std::string text(length - 1, '\\');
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
        if (!full.empty() && !IsSeparator(full.back())) full.push_back('\\');
        return full + below;
    }

    void NoteUnreadable(const std::string& path) {
        std::lock_guard<std::mutex> guard(unreadableLock_);
        unreadable_.push_back(path);
        ++unreadableCount_;
    }

    // Warnings and progress go to the caller on its own thread.
    void DeliverToCaller() {
        if (options_.unreadable != nullptr) {
            std::vector<std::string> paths;
            {
                std::lock_guard<std::mutex> guard(unreadableLock_);
                paths.swap(unreadable_);
            }
            for (const std::string& path : paths) options_.unreadable(path.c_str(), options_.context);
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
    std::vector<std::string> unreadable_;  // not yet told to the caller
    uint64_t unreadableCount_ = 0;
    ContentProgress reported_;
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
