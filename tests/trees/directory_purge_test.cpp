/*
 * Empties directories of their files and checks what stays on disk, along with the global tables
 * that the purge fills from its listing. Those globals outlast a call, so they are read right
 * after it.
 */
#include "quorva/trees/directory_purge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/trees/directory_tables.h"
#include "trees_fixture.h"

namespace quorva {
namespace {

using testing::ListedNames;
using testing::TreeDir;
using Names = std::vector<std::string>;

TEST(PurgeDirectoryFiles, RemovesTheFilesOnly) {
    TreeDir dir;
    dir.File("a", 2);
    dir.File("b.txt", 3);
    dir.File("geschuetzt", 4);
    dir.SetReadOnly("geschuetzt", true);
    dir.File("sub/c");
    EXPECT_EQ(PurgeDirectoryFiles(dir.Lib().c_str()), 0);
    EXPECT_FALSE(dir.Exists("a"));
    EXPECT_FALSE(dir.Exists("b.txt"));
    EXPECT_TRUE(dir.Exists("geschuetzt")) << "a read-only file stays";
    EXPECT_TRUE(dir.Exists("sub/c")) << "nothing below the directory is touched";
    // The tables hold what the listing of the directory held before.
    EXPECT_EQ(lastCount, 3);
    EXPECT_EQ(ListedNames(0, 3), (Names{"a", "b.txt", "geschuetzt"}));
    // 2 + 3 + 4 bytes: the read-only file is listed and counted although it stays, while "sub" and
    // its file are not.
    EXPECT_EQ(listedSize, 9u);
    dir.SetReadOnly("geschuetzt", false);
}

// Every file goes, beyond what the table can hold.
TEST(PurgeDirectoryFiles, MoreFilesThanTheTableHolds) {
    TreeDir dir;
    for (int i = 0; i < TABLE_CAPACITY + 5; ++i) dir.File("f" + std::to_string(i), 0);
    // Cleared first, so that a true afterwards can come only from this purge.
    tableOverflow = false;
    EXPECT_EQ(PurgeDirectoryFiles(dir.Lib().c_str()), 0);
    // The count stops at the capacity although five more files were deleted.
    EXPECT_EQ(lastCount, TABLE_CAPACITY);
    EXPECT_TRUE(tableOverflow);
    tableOverflow = false;
    for (int i = 0; i < TABLE_CAPACITY + 5; ++i) ASSERT_FALSE(dir.Exists("f" + std::to_string(i))) << i;
}

// A text the call cannot take as it stands is refused whole.
TEST(PurgeDirectoryFiles, RefusesDotElementsAndEmptyTexts) {
    TreeDir dir;
    dir.File("ziel/bleibt");
    dir.File("bleibt");
    // "ziel\.." would lead to the outer folder, the next two to "ziel". Each has a file "bleibt"
    // that would be lost if the dots were resolved.
    for (const std::string& text : {dir.Lib("ziel\\.."), dir.Lib("ziel/."), dir.Lib(".\\ziel"), std::string()}) {
        EXPECT_EQ(PurgeDirectoryFiles(text.c_str()), 1) << text;
    }
    EXPECT_TRUE(dir.Exists("ziel/bleibt"));
    EXPECT_TRUE(dir.Exists("bleibt"));
}

}  // namespace
}  // namespace quorva
