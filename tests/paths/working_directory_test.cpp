/*
 * Checks the two ways of moving the process's working directory: by path text through
 * ChangeDriveAndDirectory, and back to a remembered place through SavedWorkingDirectory. Tests
 * that really move it note the old directory first and return to it at the end. The others replace
 * the system calls, to see which drive is selected or to make a way fail.
 */
#include "quorva/paths/working_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_system_calls.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

TEST(ChangeDriveAndDirectory, StepsIntoADirectoryAndBack) {
    testing::TempDir root;
    root.AddDirectory("unter");
    char saved[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(saved);
    ASSERT_NE(saved[0], '\0');

    EXPECT_EQ(ChangeDriveAndDirectory((root / "unter").c_str()), 0);
    char inside[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(inside);
    // Only the last part is looked for, so the check does not depend on how the system spells the
    // rest of the path.
    EXPECT_NE(std::string(inside).find("unter"), std::string::npos);

    EXPECT_EQ(ChangeDriveAndDirectory((root / "fehlt").c_str()), -1);
    char unchanged[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(unchanged);
    EXPECT_STREQ(unchanged, inside) << "a failed change leaves the directory where it was";

    EXPECT_EQ(ChangeDriveAndDirectory(saved), 0);
    char back[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(back);
    EXPECT_STREQ(back, saved);
}

TEST(ChangeDriveAndDirectory, SelectsADriveOnlyForATextThatNamesOne) {
    // Static, because the lambda below captures nothing and still has to write to it.
    static int selected;
    const struct {
        const char* path;
        int drive;
    } cases[] = {{"C:\\Daten", 3}, {"Z:\\", 26}, {"Rel\\x", 0}, {"D", 0}, {"\\Daten", 0}};
    for (const auto& c : cases) {
        testing::ScopedSystemCalls calls;
        selected = 0;
        calls->changeDrive = [](int number) -> platform::OsResult {
            selected = number;
            return platform::OsCode::OK;
        };
        // Answers OK without moving anything, so the drives and directories in the table need not
        // exist.
        calls->changeDirectory = [](const char*) -> platform::OsResult { return platform::OsCode::OK; };
        EXPECT_EQ(ChangeDriveAndDirectory(c.path), 0) << c.path;
        EXPECT_EQ(selected, c.drive) << c.path;
    }
}

// The saved directory is the way back, as often as it is asked for; the
// single-byte text plays no part in it.
TEST(SavedWorkingDirectory, LeadsBackToTheVeryDirectory) {
    testing::TempDir root;
    root.AddDirectory("hier");
    root.AddDirectory("dort");
    char before[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(before);
    ASSERT_EQ(ChangeDriveAndDirectory((root / "hier").c_str()), 0);
    char here[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(here);
    {
        const SavedWorkingDirectory saved;
        ASSERT_TRUE(saved.IsSaved());
        testing::ScopedSystemCalls calls;
        // With both path calls failing, Restore can succeed only by way of what was saved.
        calls->changeDirectory = [](const char*) -> platform::OsResult { return platform::OsCode::FAILED; };
        calls->changeDrive = [](int) -> platform::OsResult { return platform::OsCode::FAILED; };
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(platform::RealSystemCalls().changeDirectory((root / "dort").c_str()), 0);
            EXPECT_EQ(saved.Restore(), 0) << round;
            char back[WORKING_DIRECTORY_SIZE];
            GetWorkingDirectory(back);
            EXPECT_STREQ(back, here) << round;
        }
    }
    // Has to stand after the inner scope, because this change by path needs the calls that were
    // made to fail there.
    ChangeDriveAndDirectory(before);
}

TEST(SavedWorkingDirectory, ADirectoryThatCannotBeSavedHasNoWayBack) {
    testing::ScopedSystemCalls calls;
    calls->saveWorkingDirectory = [] { return platform::NO_SAVED_DIRECTORY; };
    const SavedWorkingDirectory saved;
    EXPECT_FALSE(saved.IsSaved());
    EXPECT_EQ(saved.Restore(), -1);
}

}  // namespace
}  // namespace quorva
