/// \file
/// The directories waiting to be read in the fit check's walk, one stack per
/// thread: the owner works at the back of its own (the newest, deepest, so
/// that a thread goes down before it goes wide and few directories wait), and
/// a thread that runs dry takes the oldest half of another's (nearest the
/// start, so the largest share of work), at most STEAL_LIMIT at a time.
/// Threads with nothing to take sleep until directories are queued or the
/// walk is closed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace quorva {

struct WalkNode;

class WalkQueue {
public:
    /// At most this many directories move to an idle thread in one steal.
    static constexpr size_t STEAL_LIMIT = 32;

    /// One stack for each of threads threads (numbered from 0).
    explicit WalkQueue(size_t threads);

    /// Queues count nodes on thread self's stack and wakes sleeping threads.
    void Push(size_t self, WalkNode* const* nodes, size_t count);
    /// A directory for thread self: its own newest, or else stolen; null
    /// when every stack is empty.
    WalkNode* Take(size_t self);
    /// Directories waiting in all stacks.
    size_t Waiting() const { return available_.load(); }

    /// Sleeps until directories wait or the queue is closed; with a limit,
    /// no longer than that.
    void Sleep();
    void SleepAtMost(std::chrono::milliseconds limit);
    /// Nothing more will come: every sleeping thread wakes and stays awake.
    void Close();
    bool Closed() const { return done_.load(); }

private:
    struct alignas(64) Stack {
        std::mutex lock;
        std::deque<WalkNode*> waiting;  // the owner works at the back, others steal at the front
    };
    bool Ready() const { return done_.load() || available_.load() > 0; }

    std::vector<std::unique_ptr<Stack>> stacks_;
    std::atomic<size_t> available_{0};
    std::atomic<bool> done_{false};
    std::atomic<int> sleeping_{0};
    std::mutex idleLock_;
    std::condition_variable wake_;
};

}  // namespace quorva
