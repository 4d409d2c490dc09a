/// \file
/// How many directory handles a walk holds open at once. A walk keeps
/// directories open so that what lies below them is opened by name from
/// them, never by a path; a tree thousands of levels deep or wide would then
/// hold thousands of handles. Every walk counts the handles it holds in a
/// budget and lets the ones beyond it go; a directory let go is reached
/// again from the nearest open one above it, one name at a time.
///
/// Two ways to spend a budget:
/// - a walk down one chain (HandleChain) holds every level it enters and,
///   when it is over the limit (Over), lets go of the shallowest;
/// - a walk over many directories at once (the fit check's) asks before it
///   holds one (TryHold): up to half the budget every directory is held;
///   beyond that only one lying far enough below the nearest open one, the
///   distance doubling with every further sixteen held, so that a deep chain
///   spreads the budget over its levels (some 8000 of them with 256) and no
///   reopening walks more than a few hundred names.
///
/// The count may be taken and given by several threads at once.
#pragma once

#include <atomic>
#include <cstddef>

namespace quorva::engine {

/// Handles a walk over many directories at once holds, all threads together.
constexpr size_t WALK_HANDLE_BUDGET = 256;

/// The most handles a walk holds where the process may hold only so many
/// descriptors (platform openHandleLimit): a quarter of them, at least 1,
/// the rest left to the process; wanted where the system sets no bound.
size_t HandlesWithinDescriptors(size_t wanted);

/// A directory this many names below the nearest open one is held whatever
/// the budget says, so that no reopening walks further than this; handles
/// then grow by one per this many levels beyond what the budget spreads over.
constexpr size_t CHAIN_LEVEL_LIMIT = 1024;

/// The count of handles a walk holds against its limit, shared by its
/// threads (HandleChain counts its own the same way).
class HandleBudget {
public:
    /// limit: the handles the walk may hold (at least 1 is taken).
    explicit HandleBudget(size_t limit) : limit_(limit == 0 ? 1 : limit) {}
    HandleBudget(const HandleBudget&) = delete;
    HandleBudget& operator=(const HandleBudget&) = delete;

    size_t Limit() const { return limit_; }  ///< the handles the walk may hold
    /// Handles counted as held now.
    size_t Held() const { return held_.load(std::memory_order_relaxed); }
    /// True while more are held than the limit allows.
    bool Over() const { return Held() > limit_; }

    /// One more handle held, whatever the budget says.
    void Hold() { held_.fetch_add(1, std::memory_order_relaxed); }
    /// One handle let go.
    void Give() { held_.fetch_sub(1, std::memory_order_relaxed); }
    /// Holds one handle of a directory levelsBelowOpen names below the
    /// nearest open one when the spread of the budget allows it (see the
    /// file's head): true when it is now counted as held.
    bool TryHold(size_t levelsBelowOpen);

    /// The least distance from the nearest open directory at which one more
    /// is held when held are held already: 1 up to half the limit, then
    /// doubling with every further sixteen.
    size_t SpacingFor(size_t held) const;

private:
    const size_t limit_;
    std::atomic<size_t> held_{0};
};

}  // namespace quorva::engine
