// Windows: a working directory whose name the code page cannot spell
// ("bār" in code page 1252) is never read as its look-alike ("bar", which
// exists beside it): the start directory stays empty, the data folders are
// refused, and a step into another directory still comes back to it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quorva/file_trees/data_folders.h"
#include "quorva/paths/startup_context.h"
#include "quorva/paths/working_directory.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using testing::CodePageCarries;

using testing::WideTree;

std::wstring CurrentDirectory() {
    wchar_t buffer[MAX_PATH + 1];
    return std::wstring(buffer, GetCurrentDirectoryW(MAX_PATH + 1, buffer));
}

// The working directory and the start-up context as they were, back when
// the test ends.
class StartKept {
public:
    StartKept() : directory_(CurrentDirectory()), context_(TheStartupContext()) {}
    ~StartKept() {
        SetCurrentDirectoryW(directory_.c_str());
        TheStartupContext() = context_;
    }

private:
    std::wstring directory_;
    StartupContext context_;
};

TEST(ForeignWorkingDirectory, IsNeverReadAsItsLookAlike) {
    const std::wstring foreign = L"b\u0101r";
    if (CodePageCarries(foreign)) GTEST_SKIP() << "the code page spells b\\u0101r; this test needs one that does not";
    WideTree tree;
    ASSERT_TRUE(tree.AddDirectory(foreign));
    ASSERT_TRUE(tree.AddDirectory(L"bar"));
    StartKept kept;
    ASSERT_TRUE(SetCurrentDirectoryW((tree / foreign).substr(4).c_str()));

    char text[WORKING_DIRECTORY_SIZE];
    std::memset(text, 'x', sizeof(text));
    EXPECT_STREQ(GetWorkingDirectory(text), "");
    EXPECT_EQ(InitStartupContext(), 0);
    EXPECT_STREQ(TheStartupContext().startDirectory, "");

    EXPECT_STREQ(DataFilePath("k.dat", FOLDER_DATEN), "");
    EXPECT_FALSE(tree.Exists(L"bar\\daten"));
    EXPECT_FALSE(tree.Exists(foreign + L"\\daten"));

    {
        const SavedWorkingDirectory way;
        ASSERT_TRUE(way.IsSaved());
        ASSERT_EQ(ChangeDriveAndDirectory((tree.RootText() + "\\bar").c_str()), 0);
        EXPECT_EQ(way.Restore(), 0);
    }
    EXPECT_EQ(CurrentDirectory(), (tree / foreign).substr(4));
}

TEST(ForeignWorkingDirectory, ASpellableOneIsReadAsItIs) {
    WideTree tree;
    ASSERT_TRUE(tree.AddDirectory(L"Gr\u00fcn"));  // ü: in 1252 and in UTF-8
    if (!CodePageCarries(L"Gr\u00fcn")) GTEST_SKIP() << "the code page lacks \\u00fc";
    StartKept kept;
    ASSERT_TRUE(SetCurrentDirectoryW((tree / L"Gr\u00fcn").substr(4).c_str()));
    char text[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(text);
    wchar_t wide[WORKING_DIRECTORY_SIZE];
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, WORKING_DIRECTORY_SIZE);
    ASSERT_GT(units, 0);
    EXPECT_EQ(std::wstring(wide), CurrentDirectory());
}

}  // namespace
}  // namespace quorva
