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
        VolumeLayout layout;
        ASSERT_EQ(Os().volumeLayout(path.c_str(), &layout), OS_OK) << path;
        EXPECT_GE(layout.unit, 512u) << path;
        EXPECT_EQ(layout.unit & (layout.unit - 1), 0u) << path << ": a unit of " << layout.unit << " bytes";
        EXPECT_NE(layout.format, VolumeFormat::FAT12) << path;
        EXPECT_NE(layout.format, VolumeFormat::FAT16) << path;
        EXPECT_NE(layout.format, VolumeFormat::FAT32) << path;
    }
}

TEST(VolumeFormat, ADriveThatIsNotThereAnswersNothing) {
    VolumeLayout layout;
    layout.unit = 7;
    EXPECT_NE(Os().volumeLayout("Q:\\", &layout), OS_OK);
    EXPECT_EQ(layout.unit, 7u);
}

TEST(ConsoleStream, AFileIsNoConsole) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(Os().isConsole(file));
    (void)std::fclose(file);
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
