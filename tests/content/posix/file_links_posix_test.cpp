#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/file_tests.h"
#include "quorva/content/content_total.h"
#include "quorva/scan/dir_scanner.h"
#include "support/tree_fixture.h"

namespace quorva {
namespace {

// A link to a file, and one that leads nowhere, go as the links themselves in
// every listing: the cursor, the listing of one directory, the tree listing
// and the fit check's sum all give the link's own size (the length of the
// name it holds) and the link's own time, never its target's.
TEST(FileLinksPosix, EveryListingGivesTheLinkItsOwnSizeAndTime) {
    testing::Tree tree({{"ziel.bin", 5000}});
    ASSERT_EQ(symlink("ziel.bin", (tree / "verweis").c_str()), 0);
    ASSERT_EQ(symlink("nirgends", (tree / "weg").c_str()), 0);
    // The target ten years older than the link.
    const timespec targetTime[2] = {{1000000000, 0}, {1000000000, 0}};
    const timespec linkTime[2] = {{1300000000, 0}, {1300000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (tree / "ziel.bin").c_str(), targetTime, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, (tree / "verweis").c_str(), linkTime, AT_SYMLINK_NOFOLLOW), 0);
    const uint32_t linkSize = std::strlen("ziel.bin");
    const uint32_t danglingSize = std::strlen("nirgends");

    DirScanner listing;
    listing.sortOrder = SORT_BY_NAME;
    std::vector<char> dir = tree.Buffer();
    ASSERT_EQ(listing.ListFiles(dir.data()), 3);
    ASSERT_STREQ(listing.EntryName(0), "verweis");
    EXPECT_EQ(listing.EntrySize(0), linkSize);
    EXPECT_EQ(listing.EntryModified(0).datePart.year, 2011) << "the link's time, not its target's (2001)";
    ASSERT_STREQ(listing.EntryName(1), "weg");
    EXPECT_EQ(listing.EntrySize(1), danglingSize);
    ASSERT_STREQ(listing.EntryName(2), "ziel.bin");
    EXPECT_EQ(listing.EntryModified(2).datePart.year, 2001);
    EXPECT_EQ(listing.totalSize, 5000.0 + linkSize + danglingSize);

    DirScanner cursor;
    std::vector<char> again = tree.Buffer();
    for (bool more = cursor.FirstFile(again.data()); more; more = cursor.NextFile()) {
        if (std::strcmp(cursor.CurrentName(), "verweis") == 0) {
            EXPECT_EQ(cursor.CurrentSize(), linkSize);
        }
    }

    DirScanner inTree;
    inTree.sortOrder = SORT_BY_NAME;
    std::vector<char> root = tree.Buffer();
    ASSERT_EQ(inTree.ListFilesInTree(root.data()), 3);
    EXPECT_EQ(inTree.EntrySize(0), linkSize);
    EXPECT_EQ(inTree.EntryModified(0).datePart.year, 2011);

    EXPECT_EQ(SumContent(tree.Path().c_str(), ContentOptions{}).bytes, 5000u + linkSize + danglingSize);
}

// A link the caller names is the file it leads to: its size, and a copy of
// it is the whole target.
TEST(FileLinksPosix, ALinkTheCallerNamesIsItsTarget) {
    testing::Tree tree({{"ziel.bin", 5000}});
    ASSERT_EQ(symlink("ziel.bin", (tree / "verweis").c_str()), 0);
    EXPECT_EQ(FileSize((tree / "verweis").c_str()), 5000u);
    ASSERT_EQ(CopyFileKeepTimes((tree / "verweis").c_str(), (tree / "kopie.bin").c_str()), 0);
    struct stat copied {};
    ASSERT_EQ(stat((tree / "kopie.bin").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_size, 5000);
}

}  // namespace
}  // namespace quorva
