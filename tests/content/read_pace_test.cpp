// How many reads the fit check's walk keeps in flight for the times its
// directory reads take.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "quorva/engine/read_average.h"
#include "quorva/content/read_pace.h"

namespace quorva {
namespace {

using std::chrono::microseconds;

TEST(ReadPace, ThreadsAndStatusReadsFollowTheMeasuredLatency) {
    struct Case {
        const char* what;
        unsigned limit;
        bool fixed;
        unsigned floor;
        microseconds each;  // every directory read takes this long
        unsigned threads;
        unsigned statusReads;
    };
    constexpr unsigned FAST = engine::ReadAverage::FAST_STATUS_READS;
    constexpr unsigned SLOW = engine::ReadAverage::SLOW_STATUS_READS;
    for (const Case& c : {
             Case{"warm local drive: the cores", 32, false, 2, microseconds(15), 2, FAST},
             Case{"just below slow", 32, false, 2, microseconds(240), 3, FAST},
             Case{"a cold disk: as many as allowed", 32, false, 2, microseconds(800), 32, SLOW},
             Case{"a share at 1 ms a call", 24, false, 2, microseconds(3000), 24, SLOW},
             Case{"a share at 10 ms a call: capped", 32, false, 2, microseconds(30000), 32, SLOW},
             Case{"floor above the limit", 4, false, 8, microseconds(15), 4, FAST},
             Case{"set threads stay set on a fast drive", 12, true, 2, microseconds(15), 12, FAST},
             Case{"set threads stay set on a slow drive", 3, true, 2, microseconds(5000), 3, SLOW},
             Case{"one thread: one read in flight", 1, true, 2, microseconds(5000), 1, 1},
             Case{"one thread on a fast drive", 1, true, 2, microseconds(15), 1, 1},
             Case{"one thread not set: still paced", 1, false, 2, microseconds(5000), 1, SLOW},
         }) {
        ReadPace pace(c.limit, c.fixed, c.floor);
        for (int i = 0; i < 200; ++i) pace.Note(c.each);
        EXPECT_EQ(pace.Threads(1000), c.threads) << c.what;
        EXPECT_EQ(pace.StatusReads(), c.statusReads) << c.what;
    }
}

TEST(ReadPace, BeforeAnyReadTheFloorAndFewReads) {
    ReadPace pace(32, false, 2);
    EXPECT_EQ(pace.Threads(1000), 2u);
    EXPECT_EQ(pace.StatusReads(), engine::ReadAverage::FAST_STATUS_READS);
}

TEST(ReadPace, ASmallTreeOnAFastDriveIsReadAlone) {
    ReadPace fast(32, false, 2);
    for (int i = 0; i < 10; ++i) fast.Note(microseconds(15));
    EXPECT_EQ(fast.Threads(ReadPace::ALONE_ON_A_FAST_DRIVE - 1), 1u);
    EXPECT_EQ(fast.Threads(ReadPace::ALONE_ON_A_FAST_DRIVE), 2u);
    // Directories a little slow (a busy or a traced process) leave a small
    // tree alone; a big one gets its helpers.
    ReadPace busy(32, false, 2);
    for (int i = 0; i < 10; ++i) busy.Note(microseconds(400));
    EXPECT_EQ(busy.Threads(ReadPace::ALONE_ON_A_FAST_DRIVE - 1), 1u);
    EXPECT_EQ(busy.Threads(ReadPace::ALONE_ON_A_FAST_DRIVE), 32u);
    // A really slow drive wants its helpers from the start, and set threads are set.
    ReadPace slow(32, false, 2);
    slow.Note(microseconds(3000));
    EXPECT_EQ(slow.Threads(1), 32u);
    ReadPace set(8, true, 2);
    EXPECT_EQ(set.Threads(0), 8u);
}

TEST(ReadPace, ADriveTurningSlowIsNoticedAndAStrayDelayIsNot) {
    ReadPace pace(32, false, 2);
    for (int i = 0; i < 100; ++i) pace.Note(microseconds(15));
    // One directory that waited for the disk (or for the processor).
    pace.Note(microseconds(1500));
    EXPECT_EQ(pace.StatusReads(), engine::ReadAverage::FAST_STATUS_READS);
    for (int i = 0; i < 50; ++i) pace.Note(microseconds(3000));
    EXPECT_EQ(pace.StatusReads(), engine::ReadAverage::SLOW_STATUS_READS);
    EXPECT_EQ(pace.Threads(1000), 32u);
}

TEST(ReadPace, AStrayDelayAtTheStartDoesNotMakeTheDriveSlow) {
    // The first directory waited for the processor; the drive is fast.
    ReadPace pace(32, false, 2);
    pace.Note(microseconds(1500));
    for (int i = 0; i < 7; ++i) pace.Note(microseconds(15));
    EXPECT_LT(pace.Average(), engine::ReadAverage::SLOW_DIRECTORY);
    EXPECT_EQ(pace.Threads(ReadPace::ALONE_ON_A_FAST_DRIVE - 1), 1u);
    EXPECT_EQ(pace.StatusReads(), engine::ReadAverage::FAST_STATUS_READS);
}

TEST(ReadPace, CoresCountAsIdleOnlyWhileTheProcessLeavesThemUnused) {
    using std::chrono::milliseconds;
    ReadPace pace(32, false, 2);
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    // Nothing known before a whole window has passed.
    EXPECT_FALSE(pace.CoresIdle(start, 1000));
    EXPECT_FALSE(pace.CoresIdle(start + milliseconds(5), 1000));
    // 40 ms on two cores: 80 ms of processor time to use. Waiting for a
    // drive uses little of it, computing most.
    EXPECT_TRUE(pace.CoresIdle(start + milliseconds(40), 1000 + 10000));
    EXPECT_TRUE(pace.CoresIdle(start + milliseconds(45), 11000 + 70000));  // within the window: as before
    EXPECT_FALSE(pace.CoresIdle(start + milliseconds(80), 11000 + 75000));
    // A time that cannot be read tells nothing.
    EXPECT_FALSE(pace.CoresIdle(start + milliseconds(120), 0));
}

}  // namespace
}  // namespace quorva
