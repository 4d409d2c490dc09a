#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "quorva/platform/system_calls.h"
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

// The mount look on an open directory: the system's root and another file
// system's root are borders, a plain directory and a directory inside /proc
// are not.
TEST(MountBorderPosix, ToldOnTheOpenDirectory) {
    testing::TempDir dir;
    dir.AddDirectory("daten");
    struct Case {
        std::string path;
        bool border;
    };
    const Case cases[] = {{"/", true}, {"/proc", true}, {"/proc/self", false}, {dir / "daten", false}};
    for (const Case& c : cases) {
        DirectoryHandle handle = NO_DIRECTORY;
        ASSERT_EQ(Os().openDirectory(c.path.c_str(), &handle), OS_OK) << c.path;
        bool border = !c.border;
        EXPECT_EQ(Os().mountBorder(handle, &border), OS_OK) << c.path;
        EXPECT_EQ(border, c.border) << c.path;
        Os().closeDirectory(handle);
    }
}

}  // namespace
}  // namespace quorva::platform
