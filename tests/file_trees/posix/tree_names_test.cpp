// Names only POSIX file systems hold: wildcards and backslashes in names,
// case twins, pipes. The tree copy and delete take each as a name.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "quorva/file_trees/tree_copy.h"
#include "quorva/file_trees/tree_delete.h"
#include "support/files_fixture.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

class TreeNamesTest : public testing::FilesTest {
protected:
    fs::path At(const std::string& relative) const { return fs::path(temp_.Path()) / relative; }
    void Write(const std::string& relative) {
        fs::create_directories(At(relative).parent_path());
        std::ofstream(At(relative)) << relative;
    }
};

TEST_F(TreeNamesTest, WildcardsAndBackslashesInNamesAreMatchedAsNames) {
    for (const char* file : {"alt/a*.tmp", "alt/?.tmp", "alt/..\\x.tmp", "alt/sub/b.TMP", "alt/a.txt", "x.tmp",
                             "alt/A.TXT", "alt/Sub/c.tmp"}) {
        Write(file);
    }
    EXPECT_EQ(DeleteTree(Path("alt\\*.tmp").c_str(), 0, 0), 0);
    for (const char* gone : {"alt/a*.tmp", "alt/?.tmp", "alt/..\\x.tmp", "alt/sub/b.TMP", "alt/Sub/c.tmp"}) {
        EXPECT_FALSE(fs::exists(At(gone))) << gone;
    }
    for (const char* kept : {"alt/a.txt", "alt/A.TXT", "x.tmp"}) EXPECT_TRUE(fs::exists(At(kept))) << kept;
}

TEST_F(TreeNamesTest, CaseTwinsAreCopiedAsTwoEntries) {
    for (const char* file : {"q/a.txt", "q/A.TXT", "q/sub/x.txt", "q/Sub/y.txt"}) Write(file);
    EXPECT_EQ(CopyTree(Path("q\\*.txt").c_str(), Path("ziel").c_str()), 0);
    for (const char* copied : {"ziel/a.txt", "ziel/A.TXT", "ziel/sub/x.txt", "ziel/Sub/y.txt"}) {
        EXPECT_TRUE(fs::exists(At(copied))) << copied;
    }
}

// A pipe is never opened: the copy leaves it out, goes on and says so; the
// delete removes it as an entry.
TEST_F(TreeNamesTest, APipeIsLeftOutOfACopyAndRemovedByADelete) {
    Write("q/a.dat");
    Write("q/z/b.dat");
    ASSERT_EQ(mkfifo(At("q/rohr.dat").c_str(), 0600), 0);
    EXPECT_EQ(CopyTree(Path("q\\*.dat").c_str(), Path("ziel").c_str()), 1);
    EXPECT_TRUE(fs::exists(At("ziel/a.dat")));
    EXPECT_TRUE(fs::exists(At("ziel/z/b.dat")));
    EXPECT_FALSE(fs::exists(At("ziel/rohr.dat")));
    EXPECT_EQ(DeleteTree(Path("q").c_str(), 1, 1), 0);
    EXPECT_FALSE(fs::exists(At("q")));
}

}  // namespace
}  // namespace quorva
