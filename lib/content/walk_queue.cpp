/*
 * Hands nodes between threads through one locked deque per thread and a shared count of waiting
 * nodes. Push fills the caller's deque, then raises the count and wakes sleepers; Take tries the
 * caller's deque first, then the others in turn. Sleepers wait on the count or the closing flag,
 * so a woken thread must call Take again and may still get null.
 */
#include "quorva/content/walk_queue.h"

#include <algorithm>

namespace quorva {

WalkQueue::WalkQueue(size_t threads) : stacks_(threads) {
    for (auto& stack : stacks_) stack = std::make_unique<Stack>();
}

void WalkQueue::Push(size_t self, WalkNode* const* nodes, size_t count) {
    if (count == 0) return;
    {
        Stack& own = *stacks_[self];
        std::lock_guard<std::mutex> guard(own.lock);
        own.waiting.insert(own.waiting.end(), nodes, nodes + count);
    }
    // Raised before sleeping_ is read, while a sleeper raises sleeping_ before it tests the count:
    // one of the two sees the other, so no wakeup is lost.
    available_.fetch_add(count);
    if (sleeping_.load() > 0) {
        std::lock_guard<std::mutex> idle(idleLock_);
        if (count > 1) {
            wake_.notify_all();
        } else {
            wake_.notify_one();
        }
    }
}

WalkNode* WalkQueue::Take(size_t self) {
    Stack& own = *stacks_[self];
    {
        std::lock_guard<std::mutex> guard(own.lock);
        if (!own.waiting.empty()) {
            WalkNode* node = own.waiting.back();
            own.waiting.pop_back();
            available_.fetch_sub(1);
            return node;
        }
    }
    const size_t count = stacks_.size();
    WalkNode* stolen[STEAL_LIMIT];
    for (size_t step = 1; step < count; ++step) {
        Stack& other = *stacks_[(self + step) % count];
        size_t taken = 0;
        {
            std::lock_guard<std::mutex> guard(other.lock);
            // Rounded up so that a lone node can be stolen: 1 waiting gives 1, 5 give 3, 100 give
            // 32.
            taken = std::min(STEAL_LIMIT, (other.waiting.size() + 1) / 2);
            for (size_t i = 0; i < taken; ++i) {
                stolen[i] = other.waiting.front();
                other.waiting.pop_front();
            }
        }
        if (taken == 0) continue;
        // Only one stack is locked at a time: two threads stealing from
        // each other cannot wait for each other.
        if (taken > 1) {
            std::lock_guard<std::mutex> guard(own.lock);
            // The oldest go to the front, where others steal next.
            for (size_t i = taken; i-- > 1;) own.waiting.push_back(stolen[i]);
        }
        // Only the returned node leaves the count; the others still wait, now on this thread's
        // stack.
        available_.fetch_sub(1);
        return stolen[0];
    }
    return nullptr;
}

void WalkQueue::Sleep() {
    std::unique_lock<std::mutex> idle(idleLock_);
    ++sleeping_;
    wake_.wait(idle, [this] { return Ready(); });
    --sleeping_;
}

void WalkQueue::SleepAtMost(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> idle(idleLock_);
    ++sleeping_;
    wake_.wait_for(idle, limit, [this] { return Ready(); });
    --sleeping_;
}

void WalkQueue::Close() {
    std::lock_guard<std::mutex> idle(idleLock_);
    // Set under idleLock_, so it cannot fall between a sleeper's test of Ready and its wait.
    done_.store(true);
    wake_.notify_all();
}

}  // namespace quorva
