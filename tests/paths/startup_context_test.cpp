/*
 * Checks that InitStartupContext records the working directory and clears the folder overrides,
 * first with a fake call that gives paths of chosen length, then with the real one.
 */
#include "quorva/paths/startup_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/scoped_system_calls.h"

namespace quorva {
namespace {

std::string fakeWorkingDirectory;

platform::OsResult FakeGetWorkingDirectory(char* buffer, int limit) {
    // The limit counts the terminator too, hence the one added to the size.
    if (fakeWorkingDirectory.size() + 1 > static_cast<size_t>(limit)) return platform::OsCode::FAILED;
    std::memcpy(buffer, fakeWorkingDirectory.c_str(), fakeWorkingDirectory.size() + 1);
    return platform::OsCode::OK;
}

TEST(InitStartupContext, KeepsAWorkingDirectoryOfUpTo198Characters) {
    testing::ScopedSystemCalls calls;
    calls->getWorkingDirectory = FakeGetWorkingDirectory;
    (void)std::snprintf(TheStartupContext().dataFolderOverrides[2], DATA_FOLDER_OVERRIDE_SIZE, "alt");

    fakeWorkingDirectory = "C:\\" + std::string(195, 'w');  // 198 characters
    EXPECT_EQ(InitStartupContext(), 0);
    EXPECT_EQ(TheStartupContext().startDirectory, fakeWorkingDirectory);
    EXPECT_STREQ(TheStartupContext().dataFolderOverrides[2], "") << "the overrides are cleared";

    // One character too many gives an empty text, not a shortened one, and the call still returns
    // 0.
    fakeWorkingDirectory += "w";  // 199 characters
    EXPECT_EQ(InitStartupContext(), 0);
    EXPECT_STREQ(TheStartupContext().startDirectory, "");
}

TEST(InitStartupContext, RecordsTheRealWorkingDirectory) {
    InitStartupContext();
    EXPECT_NE(TheStartupContext().startDirectory[0], '\0');
}

}  // namespace
}  // namespace quorva
