/*
 * Checks how NativePath and DriveDirectory turn drive-letter paths into POSIX text through the
 * QUORVA_DRIVE_<letter> variables. The fixture brings these variables into a known state before
 * each test, and the tests compare the converted text without touching the directories it names.
 */
#include "quorva/platform/posix/native_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quorva::platform::posix {
namespace {

class DriveMapping : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("QUORVA_DRIVE_C");
        setenv("QUORVA_DRIVE_D", "/mnt/daten", 1);
        // The trailing slash is part of the case: E:\a must become /mnt/e/a, with a single slash
        // at the joint.
        setenv("QUORVA_DRIVE_E", "/mnt/e/", 1);
        unsetenv("QUORVA_DRIVE_Q");
    }
    void TearDown() override {
        unsetenv("QUORVA_DRIVE_C");
        unsetenv("QUORVA_DRIVE_D");
        unsetenv("QUORVA_DRIVE_E");
    }
};

TEST_F(DriveMapping, TurnsLibraryPathsIntoPosixPaths) {
    const struct {
        const char* path;
        const char* native;
    } cases[] = {
        {"C:\\", "/"},
        {"C:", "/"},
        {"c:\\tmp\\a.txt", "/tmp/a.txt"},
        {"D:\\Projekt\\x", "/mnt/daten/Projekt/x"},
        {"d:", "/mnt/daten"},
        {"D:rel", "/mnt/daten/rel"},
        {"E:\\a", "/mnt/e/a"},
        {"relativ\\b/c", "relativ/b/c"},
        {"\\abs", "/abs"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string native;
        EXPECT_TRUE(NativePath(c.path, &native)) << c.path;
        EXPECT_EQ(native, c.native) << c.path;
    }
}

TEST_F(DriveMapping, AnUnmappedLetterNamesNoDrive) {
    std::string native;
    EXPECT_FALSE(NativePath("Q:\\x", &native));
    EXPECT_FALSE(DriveDirectory('Q', &native));
    EXPECT_FALSE(DriveDirectory('1', &native));
    // TearDown unsets this again, so the default of C: as the root holds for the other test in
    // either order.
    setenv("QUORVA_DRIVE_C", "/srv/c", 1);
    ASSERT_TRUE(NativePath("C:\\x", &native));
    EXPECT_EQ(native, "/srv/c/x") << "C: can be remapped";
}

}  // namespace
}  // namespace quorva::platform::posix
