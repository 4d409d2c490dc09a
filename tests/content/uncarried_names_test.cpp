// A name the caller's code page cannot carry (the platform hands out only a
// stand-in for it) is left out of the scanner's listings and tree listings
// and counted in UnnameableEntries; the counts and the fit check, which act
// by handle, go on taking it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quorva/paths/unnameable_entries.h"
#include "quorva/content/content_total.h"
#include "quorva/scan/dir_scanner.h"
#include "support/tree_fixture.h"
#include "support/uncarried_names.h"

namespace quorva {
namespace {

using testing::Tree;
using testing::Writable;

TEST(UncarriedNames, ScannerListingsLeaveThemOutAndCountsTakeThem) {
    // "bxr" and "bxr.txt" stand for names the code page cannot carry.
    const Tree tree({{"gut.txt", 1}, {"gut/innen.txt", 2}, {"bxr.txt", 4}, {"bxr/drin.txt", 8}});
    struct Case {
        const char* what;
        std::function<int(DirScanner&, char*)> run;
        int expected;
        int unnameable;  // -1: a count, which reports nothing
        double size;
    };
    const std::vector<Case> cases = {
        {"ListFiles", [](DirScanner& s, char* d) { return s.ListFiles(d); }, 1, 1, 1.0},
        {"ListDirectories", [](DirScanner& s, char* d) { return s.ListDirectories(d); }, 1, 1, 0.0},
        {"ListFilesInTree", [](DirScanner& s, char* d) { return s.ListFilesInTree(d); }, 2, 2, 3.0},
        {"ListDirectoriesInTree", [](DirScanner& s, char* d) { return s.ListDirectoriesInTree(d); }, 1, 1, 0.0},
        {"ListTree", [](DirScanner& s, char* d) { return s.ListTree(d); }, 3, 2, 3.0},
        {"CountFilesInTree", [](DirScanner& s, char* d) { return s.CountFilesInTree(d); }, 4, -1, 15.0},
    };
    for (const Case& c : cases) {
        testing::UncarriedNames uncarried({"bxr", "bxr.txt"});
        DirScanner scanner;
        std::vector<char> dir = Writable(tree.Path());
        EXPECT_EQ(c.run(scanner, dir.data()), c.expected) << c.what;
        EXPECT_EQ(scanner.totalSize, c.size) << c.what;
        if (c.unnameable >= 0) {
            EXPECT_EQ(UnnameableEntries(), static_cast<uint32_t>(c.unnameable)) << c.what;
        }
        for (int i = 0; i < scanner.EntryCount(); ++i) {
            EXPECT_EQ(std::string(scanner.EntryPath(i)).find("bxr"), std::string::npos) << c.what;
        }
    }
    testing::UncarriedNames uncarried({"bxr", "bxr.txt"});
    ContentOptions options;
    options.threads = 1;
    const ContentTotal total = SumContent(tree.Path().c_str(), options);
    EXPECT_EQ(total.files, 4u);
    EXPECT_EQ(total.bytes, 15u);
}

}  // namespace
}  // namespace quorva
