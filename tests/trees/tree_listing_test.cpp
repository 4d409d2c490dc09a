#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/trees/directory_tables.h"
#include "quorva/trees/recursive_listing.h"
#include "quorva/trees/subdirectory_listing.h"
#include "trees_fixture.h"

namespace quorva {
namespace {

using testing::ListedNames;
using testing::TreeDir;
using Names = std::vector<std::string>;

Names ListedDirectories(int from, int count) {
    Names directories;
    for (int i = from; i < from + count; ++i) directories.emplace_back(fileDirectories[i]);
    return directories;
}

TEST(ListSubdirectories, SortsByPlainUpperCaseAndSkipsFiles) {
    TreeDir dir;
    for (const char* name : {"beta", "Delta", "Alpha", "gamma", "_x", "\xE4pfel"}) dir.Directory(name);
    dir.File("datei");
    const int count = ListSubdirectories(dir.Lib().c_str());
    ASSERT_EQ(count, 6);
    Names names(subdirectoryNames, subdirectoryNames + count);
    // Only a to z are upper-cased: "_" (0x5F) comes after Z, \xE4 after all.
    EXPECT_EQ(names, (Names{"Alpha", "beta", "Delta", "gamma", "_x", "\xE4pfel"}));
}

// The walk order: a directory's own files (sorted), then each subdirectory
// in the order of ListSubdirectories, depth first.
TEST(ListFilesRecursive, ListsFilesBeforeSubdirectoriesInTableOrder) {
    TreeDir dir;
    for (const char* name : {"d2", "d1", "B/b1", "A/a1", "A/tief/t1", "leer/"}) {
        const std::string text = name;
        if (text.back() == '/') dir.Directory(text.substr(0, text.size() - 1));
        else dir.File(text, 3);
    }
    const std::string d = dir.Lib();
    tableOverflow = false;
    EXPECT_EQ(ListFilesRecursive(d.c_str(), "", 0), 5);
    EXPECT_EQ(lastCount, 5);
    EXPECT_EQ(listedSize, 15u);
    EXPECT_EQ(ListedNames(0, 5), (Names{"d1", "d2", "a1", "t1", "b1"}));
    EXPECT_EQ(ListedDirectories(0, 5), (Names{d, d, d + "\\A", d + "\\A\\tief", d + "\\B"}));
    EXPECT_FALSE(tableOverflow);

    // From a later index, with the positions before it left alone.
    EXPECT_EQ(ListFilesRecursive((d + "\\A").c_str(), "", 7), 2);
    EXPECT_EQ(ListedNames(7, 2), (Names{"a1", "t1"}));
    EXPECT_EQ(std::string(fileNames[0]), "d1");
}

TEST(ListFilesRecursive, FullTableLeavesFilesOutAndSaysSoOnlyThen) {
    TreeDir dir;
    dir.File("a");
    dir.File("sub/b");
    dir.File("sub/c");
    dir.Directory("zzz/leer");
    const std::string d = dir.Lib();
    const struct {
        int start;
        int listed;
        bool overflow;
    } cases[] = {
        {TABLE_CAPACITY - 3, 3, false},  // exactly full; only empty directories remain
        {TABLE_CAPACITY - 2, 2, true},  // c is left out
        {TABLE_CAPACITY - 1, 1, true},  // the table is full after the directory's own files
        {TABLE_CAPACITY, 0, true},      {TABLE_CAPACITY + 1, 0, false},  // outside the table: nothing is listed at all
    };
    for (const auto& c : cases) {
        tableOverflow = false;
        EXPECT_EQ(ListFilesRecursive(d.c_str(), "", c.start), c.listed) << c.start;
        EXPECT_EQ(tableOverflow, c.overflow) << c.start;
    }
    tableOverflow = false;
}

TEST(ListFilesRecursive, DirectoriesTooLongForTheTableAreLeftOutAndSaidSo) {
    TreeDir dir;
    const std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(40, 'c');
    dir.File(deep + "/tief.txt");
    dir.File("flach.txt");
    tableOverflow = false;
    EXPECT_EQ(ListFilesRecursive(dir.Lib().c_str(), "", 0), 1);
    EXPECT_EQ(std::string(fileNames[0]), "flach.txt");
    EXPECT_TRUE(tableOverflow);
    tableOverflow = false;
}

TEST(ListFilesRecursive, NeverEntersADirectoryLink) {
    TreeDir dir;
    dir.File("baum/eigen.txt");
    dir.File("draussen/fremd.txt");
    dir.File("draussen/tiefer/fremd2.txt");
    std::string reason;
    if (!dir.Link("draussen", "baum/verweis", &reason)) GTEST_SKIP() << reason;
    if (!dir.Link("baum", "baum/schleife", &reason)) GTEST_SKIP() << reason;
    EXPECT_EQ(ListFilesRecursive(dir.Lib("baum").c_str(), "", 0), 1);
    EXPECT_EQ(std::string(fileNames[0]), "eigen.txt");

    // Listed as subdirectories, marked as links.
    const int count = ListSubdirectories(dir.Lib("baum").c_str());
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(subdirectoryLinks[0] && subdirectoryLinks[1]);
}

}  // namespace
}  // namespace quorva
