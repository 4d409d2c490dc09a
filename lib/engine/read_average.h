/// \file
/// What directory reads cost on the drive being walked, as a running
/// average, and what follows from it for the status reads: one by one while
/// directories read fast, together in flight once they wait. From a warm
/// cache a status read costs a microsecond of the processor, and handing
/// many to the kernel's workers together cost more than it saved (100,000
/// warm files 283 ms in rings against 222 ms one by one, on a Linux 6.18
/// virtual machine); a cold disk or a share answers each call after a wait,
/// and the reads in flight hide each other's.
///
/// Safe to share between threads: the average is updated without a lock,
/// and a sample lost in a race does not matter.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace quorva::engine {

/// The running average of directory reads: the plain mean of the first
/// SAMPLE_WEIGHT samples, then each new one weighs 1 / SAMPLE_WEIGHT, so
/// that a few slow directories (a cold corner of a warm tree) do not turn a
/// fast drive slow, and a drive that turns slow shows within a few dozen.
class ReadAverage {
public:
    /// From this average on, a directory read counts as waiting for the drive.
    static constexpr std::chrono::microseconds SLOW_DIRECTORY{250};
    /// Status reads in flight per directory read on a fast drive: one by one.
    static constexpr unsigned FAST_STATUS_READS = 1;
    /// Status reads in flight per directory read on a drive that waits: a ring's worth.
    static constexpr unsigned SLOW_STATUS_READS = 256;
    /// The samples whose plain mean starts the average; later ones weigh one of these each.
    static constexpr int64_t SAMPLE_WEIGHT = 8;

    /// One read (or open) took this long.
    void Note(std::chrono::steady_clock::duration took);
    /// The average so far (0 before the first sample).
    std::chrono::nanoseconds Average() const {
        return std::chrono::nanoseconds(average_.load(std::memory_order_relaxed));
    }
    bool Slow() const { return Average() >= SLOW_DIRECTORY; }  ///< whether the drive waits
    /// The status reads a directory read should keep in flight now.
    unsigned StatusReads() const { return Slow() ? SLOW_STATUS_READS : FAST_STATUS_READS; }

private:
    std::atomic<int64_t> average_{0};
    std::atomic<int64_t> noted_{0};
};

/// The calling thread's average, shared by the tree engine's walks (they
/// run on their caller's thread): the opens of their roots and the reads of
/// their directories.
ReadAverage& ThreadReadAverage();

}  // namespace quorva::engine
