/// \file
/// Sums of sizes that never wrap: a total past 2^64 - 1 stays at 2^64 - 1.
/// A wrapped sum of two huge sparse files would read as a few bytes and
/// "fit"; the saturated one fits on no drive.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>

namespace quorva {

/// The largest sum, where every saturating sum stops.
constexpr uint64_t SATURATED_SUM = std::numeric_limits<uint64_t>::max();

/// a + b, or SATURATED_SUM when that does not fit in 64 bits.
constexpr uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > SATURATED_SUM - b ? SATURATED_SUM : a + b; }

/// a * b, or SATURATED_SUM when that does not fit in 64 bits.
constexpr uint64_t SaturatingMultiply(uint64_t a, uint64_t b) {
    return b != 0 && a > SATURATED_SUM / b ? SATURATED_SUM : a * b;
}

/// Adds value to sum as SaturatingAdd does, also while other threads add to
/// it (relaxed order: the sum orders nothing else).
inline void SaturatingAddTo(std::atomic<uint64_t>& sum, uint64_t value) {
    uint64_t now = sum.load(std::memory_order_relaxed);
    while (!sum.compare_exchange_weak(now, SaturatingAdd(now, value), std::memory_order_relaxed)) {
    }
}

}  // namespace quorva
