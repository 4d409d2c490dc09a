#include "quorva/engine/read_average.h"

#include <algorithm>

namespace quorva::engine {

void ReadAverage::Note(std::chrono::steady_clock::duration took) {
    const int64_t sample = std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
    const int64_t average = average_.load(std::memory_order_relaxed);
    // Until SAMPLE_WEIGHT samples are in, the plain mean of those there: the
    // first directory alone (one that waited for a busy processor, say)
    // would otherwise stand for the drive far longer than any later one.
    const int64_t noted = std::min<int64_t>(SAMPLE_WEIGHT, noted_.load(std::memory_order_relaxed) + 1);
    noted_.store(noted, std::memory_order_relaxed);
    average_.store(average + (sample - average) / noted, std::memory_order_relaxed);
}

ReadAverage& ThreadReadAverage() {
    thread_local ReadAverage average;
    return average;
}

}  // namespace quorva::engine
