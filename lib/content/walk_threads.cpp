#include "quorva/content/walk_threads.h"

#include <cstdlib>
#include <thread>

namespace quorva {

namespace {

// A slow drive (a network share, a cold disk) wants a few dozen directory
// reads in flight however few the cores; the walk starts them only when the
// drive's latency asks for them (see bench/fit_check and bench/remote).
constexpr unsigned THREADS_PER_CORE = 16;
constexpr unsigned DEFAULT_THREAD_CAP = 32;

}  // namespace

unsigned WalkThreadsSetBy(const char* setting) {
    if (setting == nullptr || *setting == '\0') return 0;
    unsigned long value = 0;
    const char* c = setting;
    while (*c >= '0' && *c <= '9' && value <= WALK_THREAD_LIMIT) value = value * 10 + static_cast<unsigned>(*c++ - '0');
    if (*c == '\0' && value >= 1) return value > WALK_THREAD_LIMIT ? WALK_THREAD_LIMIT : static_cast<unsigned>(value);
    // Digits beyond the limit are capped too.
    if (value > WALK_THREAD_LIMIT) {
        while (*c >= '0' && *c <= '9') ++c;
        if (*c == '\0') return WALK_THREAD_LIMIT;
    }
    return 0;
}

unsigned WalkThreadsFor(const char* setting, unsigned cores) {
    const unsigned set = WalkThreadsSetBy(setting);
    if (set > 0) return set;
    const unsigned counted = cores == 0 ? 1 : cores;
    const unsigned threads = counted * THREADS_PER_CORE;
    return threads > DEFAULT_THREAD_CAP ? DEFAULT_THREAD_CAP : threads;
}

unsigned WalkThreadsSet() { return WalkThreadsSetBy(std::getenv("QUORVA_THREADS")); }

unsigned WalkThreads() { return WalkThreadsFor(std::getenv("QUORVA_THREADS"), WalkCores()); }

unsigned WalkCores() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

}  // namespace quorva
