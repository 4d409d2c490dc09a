/// \file
/// How many reads the fit check's walk keeps in flight, from what its reads
/// cost. A directory read on a warm local drive takes some ten microseconds
/// of processor time and no wait: more threads than cores, or long status
/// batches, only add hand-overs. A network share or a cold disk answers each
/// call after a wait of a millisecond or more, and the walk is as fast as
/// the reads it has in flight while it waits (threads times status reads per
/// directory). The walk times every directory (its open and its whole read,
/// status reads included) and keeps a running average; from it follow the
/// threads that read directories and the status reads each read keeps in
/// flight. No setting steers it, except QUORVA_THREADS, which fixes the
/// threads; one thread means one read in flight, status reads included.
///
/// Used by all walking threads at once (ReadAverage is shared safely).
#pragma once

#include <chrono>
#include <cstdint>

#include "quorva/engine/read_average.h"

namespace quorva {

class ReadPace {
public:
    /// The time one thread spends on a directory of a fast drive: below
    /// ReadAverage::SLOW_DIRECTORY the threads are the average read's time
    /// in these (at least the floor); from there on the drive waits, and the
    /// walk takes all the threads it may, as many as the cores leave room for.
    static constexpr std::chrono::microseconds DIRECTORY_SHARE{100};

    /// threadLimit: the most threads (at least 1). fixed: the threads are
    /// set (QUORVA_THREADS); the walk starts them as soon as directories
    /// wait, and with 1 reads one status at a time. Otherwise it starts at
    /// least floor of them (the cores) and more as the latency asks.
    ReadPace(unsigned threadLimit, bool fixed, unsigned floor);

    /// One directory took this long, from its open to the end of its read.
    void Note(std::chrono::steady_clock::duration took) { reads_.Note(took); }

    /// A tree this small is read on the calling thread alone unless the
    /// drive is really slow (SMALL_TREE_SLOW_DIRECTORY): helpers would cost
    /// more (their start, their rings, their wake-ups) than they save. A
    /// directory between ReadAverage::SLOW_DIRECTORY and that is as likely a busy or a
    /// traced process as a slow drive, and costs a small tree little.
    static constexpr uint64_t ALONE_ON_A_FAST_DRIVE = 64;
    /// The average above which even a small tree gets helpers: a cold
    /// disk's seek or a share's round trip for every call.
    static constexpr std::chrono::microseconds SMALL_TREE_SLOW_DIRECTORY{1000};

    /// Threads that should read directories now, when directoriesRead have
    /// been read so far.
    unsigned Threads(uint64_t directoriesRead) const;
    /// Status reads a directory read should keep in flight now.
    unsigned StatusReads() const;
    /// On the calling thread only, before it starts a thread beyond the
    /// cores: whether the walk leaves the cores idle, from the processor
    /// time the process used (processorMicroseconds, all its threads) since
    /// the last look at least PROCESSOR_WINDOW ago. Threads that wait for a
    /// drive use little of it; threads that compute use the cores, and more
    /// of them would only wait for a core, which the average would take for
    /// a slow drive. False until the first window has passed.
    bool CoresIdle(std::chrono::steady_clock::time_point now, uint64_t processorMicroseconds);
    static constexpr std::chrono::milliseconds PROCESSOR_WINDOW{20};
    /// Whether CoresIdle would look at the processor time again at now;
    /// until then CoresWereIdle tells its last answer, and the processor
    /// time (a system call of its own) need not be read.
    bool LookDue(std::chrono::steady_clock::time_point now) const {
        return !looked_ || now - lookedAt_ >= PROCESSOR_WINDOW;
    }
    /// The last answer of CoresIdle.
    bool CoresWereIdle() const { return coresIdle_; }
    /// The share of the cores' time above which they count as busy.
    static constexpr double BUSY_SHARE = 0.75;

    /// The running average so far (0 before the first directory).
    std::chrono::nanoseconds Average() const { return reads_.Average(); }

private:
    const unsigned limit_;
    const bool fixed_;
    const unsigned floor_;
    engine::ReadAverage reads_;
    /// The calling thread's last look at the processor time.
    bool looked_ = false;
    bool coresIdle_ = false;
    std::chrono::steady_clock::time_point lookedAt_;
    uint64_t usedAt_ = 0;
};

}  // namespace quorva
