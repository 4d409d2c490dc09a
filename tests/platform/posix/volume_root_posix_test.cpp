#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::platform {
namespace {

TEST(IsVolumeRootPosix, RootAndMappedDriveDirectories) {
    testing::TempDir dir;
    dir.AddDirectory("daten/sub");
    EXPECT_TRUE(Os().isVolumeRoot("/"));
    EXPECT_TRUE(Os().isVolumeRoot("/usr/.."));
    EXPECT_FALSE(Os().isVolumeRoot((dir / "daten").c_str()));
    setenv("QUORVA_DRIVE_Q", (dir / "daten").c_str(), 1);
    EXPECT_TRUE(Os().isVolumeRoot((dir / "daten").c_str()));
    EXPECT_TRUE(Os().isVolumeRoot((dir / "daten/sub/..").c_str()));
    EXPECT_TRUE(Os().isVolumeRoot("Q:\\"));
    EXPECT_FALSE(Os().isVolumeRoot("Q:\\sub"));
    unsetenv("QUORVA_DRIVE_Q");
}

TEST(IsVolumeRootPosix, MountPointsAreRoots) {
    // /proc is its own file system wherever these tests run.
    EXPECT_TRUE(Os().isVolumeRoot("/proc"));
    EXPECT_FALSE(Os().isVolumeRoot("/proc/self"));
}

}  // namespace
}  // namespace quorva::platform
