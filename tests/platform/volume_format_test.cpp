#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::platform {
namespace {

// The real queries on what every test machine has: C: and a temporary
// folder on file systems that take big files (ext4, tmpfs, NTFS, wine's
// view of them), and a letter that names no drive.
TEST(VolumeFormat, RealDrivesTellTheirUnitAndTakeBigFiles) {
    testing::TempDir dir;
    dir.AddDirectory("unter");
    for (const std::string& path : {std::string("C:\\"), dir.Path(), dir / "unter"}) {
        uint64_t unit = 0;
        ASSERT_EQ(Os().allocationUnit(path.c_str(), &unit), OS_OK) << path;
        EXPECT_GE(unit, 512u) << path;
        EXPECT_EQ(unit & (unit - 1), 0u) << path << ": a unit of " << unit << " bytes is no power of two";
        bool takes = false;
        ASSERT_EQ(Os().takesFilesOf4GiB(path.c_str(), &takes), OS_OK) << path;
        EXPECT_TRUE(takes) << path;
    }
}

TEST(VolumeFormat, ADriveThatIsNotThereAnswersNothing) {
    uint64_t unit = 7;
    bool takes = false;
    EXPECT_NE(Os().allocationUnit("Q:\\", &unit), OS_OK);
    EXPECT_NE(Os().takesFilesOf4GiB("Q:\\", &takes), OS_OK);
    EXPECT_EQ(unit, 7u);
}

TEST(ConsoleStream, AFileIsNoConsole) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(Os().isConsole(file));
    std::fclose(file);
}

TEST(MonotonicClock, MovesOnAndNeverBack) {
    const uint64_t start = Os().monotonicMilliseconds();
    Os().sleep(50);
    const uint64_t later = Os().monotonicMilliseconds();
    // Windows counts in ticks of 10 to 16 ms.
    EXPECT_GE(later, start + 30);
    EXPECT_LT(later, start + 5000);
}

}  // namespace
}  // namespace quorva::platform
