// Real names the code page cannot carry ("b\u0101r.txt", a directory
// "\u65e5\u672c\u8a9e"): the scanner's listings leave them out and count
// them, the counts and the fit check take them.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quorva/paths/unnameable_entries.h"
#include "quorva/content/content_total.h"
#include "quorva/scan/dir_scanner.h"
#include "support/tree_fixture.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

// Runs each scanner entry point over one real tree from a table of lambdas, then sums the same
// tree with SumContent. Each row gets its own DirScanner, so totalSize holds that call's result
// alone, while UnnameableEntries belongs to no scanner and is read before the next row's call. The
// tree holds three files of 7 bytes together, and just one of them, of 1 byte, can be listed.
TEST(UncarriedNamesWin32, ScannerListingsLeaveThemOutAndCountsTakeThem) {
    if (testing::UncarriedNamesCarried()) GTEST_SKIP() << "this code page carries both names";
    testing::WideTree tree;
    ASSERT_TRUE(testing::AddUncarriedNames(tree));
    struct Case {
        const char* what;
        std::function<int(DirScanner&, char*)> run;
        int expected;
        int unnameable;  // -1: a count, which reports nothing
        double size;
    };
    // ListFilesInTree reports 2 left out: the uncarried file and the uncarried directory. The file
    // inside that directory is not reported separately, because a listing does not go below a
    // directory it cannot name; CountFilesInTree does, hence 3 files.
    const std::vector<Case> cases = {
        {"ListFiles", [](DirScanner& s, char* d) { return s.ListFiles(d); }, 1, 1, 1.0},
        {"ListDirectories", [](DirScanner& s, char* d) { return s.ListDirectories(d); }, 0, 1, 0.0},
        {"ListFilesInTree", [](DirScanner& s, char* d) { return s.ListFilesInTree(d); }, 1, 2, 1.0},
        {"ListTree", [](DirScanner& s, char* d) { return s.ListTree(d); }, 1, 2, 1.0},
        {"CountFilesInTree", [](DirScanner& s, char* d) { return s.CountFilesInTree(d); }, 3, -1, 7.0},
    };
    for (const Case& c : cases) {
        DirScanner scanner;
        std::vector<char> dir = testing::Writable(tree.RootText());
        EXPECT_EQ(c.run(scanner, dir.data()), c.expected) << c.what;
        EXPECT_EQ(scanner.totalSize, c.size) << c.what;
        if (c.unnameable >= 0) {
            EXPECT_EQ(UnnameableEntries(), static_cast<uint32_t>(c.unnameable)) << c.what;
        }
    }
    const ContentTotal total = SumContent(tree.RootText().c_str(), nullptr, nullptr);
    EXPECT_EQ(total.files, 3u);
    EXPECT_EQ(total.bytes, 7u);
}

}  // namespace
}  // namespace quorva
