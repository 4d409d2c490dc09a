// How many reads the fit check's walk keeps in flight for the times its
// directory reads take.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "scan/read_pace.h"

namespace quorva {
namespace {

using std::chrono::microseconds;

// Each case feeds one constant latency, so the expected counts show the settled answer. Where the
// thread count is free, they fit one thread per 100 microseconds of latency, rounded up, then
// raised to the floor and cut to the limit: 240 gives 3, 800 gives 8, 15 gives the floor of 2, and
// 30000 would give 300 but stops at 32.
TEST(ReadPace, ThreadsAndStatusReadsFollowTheMeasuredLatency) {
    struct Case {
        const char* what;
        unsigned limit;
        bool fixed;
        // The limit wins over the floor: floor 8 with limit 4 expects 4 threads.
        unsigned floor;
        microseconds each;  // every directory read takes this long
        unsigned threads;
        // Follows the latency even when the threads are fixed, except that a fixed single thread
        // expects 1 at either speed.
        unsigned statusReads;
    };
    const unsigned FAST = ReadPace::FAST_STATUS_READS;
    const unsigned SLOW = ReadPace::SLOW_STATUS_READS;
    for (const Case& c : {
             Case{"warm local drive: the cores", 32, false, 2, microseconds(15), 2, FAST},
             Case{"just below slow", 32, false, 2, microseconds(240), 3, FAST},
             Case{"a cold disk", 32, false, 2, microseconds(800), 8, SLOW},
             Case{"a share at 1 ms a call", 32, false, 2, microseconds(3000), 30, SLOW},
             Case{"a share at 10 ms a call: capped", 32, false, 2, microseconds(30000), 32, SLOW},
             Case{"floor above the limit", 4, false, 8, microseconds(15), 4, FAST},
             Case{"set threads stay set on a fast drive", 12, true, 2, microseconds(15), 12, FAST},
             Case{"set threads stay set on a slow drive", 3, true, 2, microseconds(5000), 3, SLOW},
             Case{"one thread: one read in flight", 1, true, 2, microseconds(5000), 1, 1},
             Case{"one thread on a fast drive", 1, true, 2, microseconds(15), 1, 1},
             Case{"one thread not set: still paced", 1, false, 2, microseconds(5000), 1, SLOW},
         }) {
        ReadPace pace(c.limit, c.fixed, c.floor);
        // Enough equal samples that the result does not hang on how quickly the pace adapts.
        for (int i = 0; i < 200; ++i) pace.Note(c.each);
        EXPECT_EQ(pace.Threads(), c.threads) << c.what;
        EXPECT_EQ(pace.StatusReads(), c.statusReads) << c.what;
    }
}

TEST(ReadPace, BeforeAnyReadTheFloorAndFewReads) {
    ReadPace pace(32, false, 2);
    EXPECT_EQ(pace.Threads(), 2u);
    EXPECT_EQ(pace.StatusReads(), ReadPace::FAST_STATUS_READS);
}

TEST(ReadPace, ADriveTurningSlowIsNoticedAndAStrayDelayIsNot) {
    ReadPace pace(32, false, 2);
    for (int i = 0; i < 100; ++i) pace.Note(microseconds(15));
    // One directory that waited for the disk (or for the processor).
    pace.Note(microseconds(1500));
    // A pace that trusted the last sample alone would fail here, since the table already expects
    // SLOW_STATUS_READS at 800 microseconds.
    EXPECT_EQ(pace.StatusReads(), ReadPace::FAST_STATUS_READS);
    for (int i = 0; i < 50; ++i) pace.Note(microseconds(3000));
    EXPECT_EQ(pace.StatusReads(), ReadPace::SLOW_STATUS_READS);
    // A lower bound, not the table's 30 for 3000 microseconds, because the earlier fast reads may
    // still weigh on the estimate.
    EXPECT_GE(pace.Threads(), 24u);
}

}  // namespace
}  // namespace quorva
