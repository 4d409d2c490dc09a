#include "scan/walk_threads.h"

#include <cstdlib>
#include <thread>

namespace quorva {

namespace {

// Measured on a 2-core machine (see bench/fit_check): a cold cache wants
// many reads in flight, a warm one no more threads than it can run; four per
// core serves both.
constexpr unsigned THREADS_PER_CORE = 4;
constexpr unsigned DEFAULT_THREAD_CAP = 32;

}  // namespace

unsigned WalkThreadsFor(const char* setting, unsigned cores) {
    if (setting != nullptr && *setting != '\0') {
        unsigned long value = 0;
        const char* c = setting;
        while (*c >= '0' && *c <= '9' && value <= WALK_THREAD_LIMIT) value = value * 10 + static_cast<unsigned>(*c++ - '0');
        if (*c == '\0' && value >= 1) return value > WALK_THREAD_LIMIT ? WALK_THREAD_LIMIT : static_cast<unsigned>(value);
        // Digits beyond the limit are capped too.
        if (value > WALK_THREAD_LIMIT) {
            while (*c >= '0' && *c <= '9') ++c;
            if (*c == '\0') return WALK_THREAD_LIMIT;
        }
    }
    const unsigned counted = cores == 0 ? 1 : cores;
    const unsigned threads = counted * THREADS_PER_CORE;
    return threads > DEFAULT_THREAD_CAP ? DEFAULT_THREAD_CAP : threads;
}

unsigned WalkThreads() {
    return WalkThreadsFor(std::getenv("QUORVA_THREADS"), std::thread::hardware_concurrency());
}

}  // namespace quorva
