#include "quorva/engine/handle_budget.h"

#include <algorithm>

#include "quorva/platform/system_calls.h"

namespace quorva::engine {

namespace {

constexpr size_t HELD_PER_SPACING = 16;

}  // namespace

size_t HandlesWithinDescriptors(size_t wanted) {
    const size_t descriptors = platform::Os().openHandleLimit();
    if (descriptors == 0) return wanted;
    return std::max<size_t>(1, std::min(wanted, descriptors / 4));
}

size_t HandleBudget::SpacingFor(size_t held) const {
    const size_t freelyHeld = limit_ / 2;
    if (held < freelyHeld) return 1;
    const size_t doublings = (held - freelyHeld) / HELD_PER_SPACING;
    // Far beyond any chain a walk could reach: never held.
    if (doublings >= sizeof(size_t) * 8 - 2) return ~size_t{0};
    return size_t{2} << doublings;
}

bool HandleBudget::TryHold(size_t levelsBelowOpen) {
    // Counted first and taken back when refused, so that two threads never
    // both take the last place.
    const size_t held = held_.fetch_add(1, std::memory_order_relaxed);
    if (held < limit_ && levelsBelowOpen >= SpacingFor(held)) return true;
    held_.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

}  // namespace quorva::engine
