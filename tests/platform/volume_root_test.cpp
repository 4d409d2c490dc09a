#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::platform {
namespace {

// C: is a real drive on Windows and the root file system on POSIX.
TEST(IsVolumeRoot, DriveRootsAreRootsAndDirectoriesBelowAreNot) {
    testing::TempDir dir;
    dir.AddDirectory("sub");
    dir.AddFile("datei", 1);
    const struct {
        std::string path;
        bool root;
    } cases[] = {
        {"C:\\", true},          {"C:/", true},          {dir.Path(), false},    {dir / "sub", false},
        {dir / "sub/..", false}, {dir / "datei", false}, {dir / "fehlt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Os().isVolumeRoot(c.path.c_str()), c.root) << c.path;
}

}  // namespace
}  // namespace quorva::platform
