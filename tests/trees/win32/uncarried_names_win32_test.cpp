// Real names the code page cannot carry ("b\u0101r.txt", a directory
// "\u65e5\u672c\u8a9e"): the table listings, the growable lists and the
// find record leave them out and count them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "quorva/files/reconnect_retry.h"
#include "quorva/paths/unnameable_entries.h"
#include "support/wide_tree.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/file_listing.h"
#include "quorva/trees/name_lists.h"
#include "quorva/trees/record_walks.h"
#include "quorva/trees/recursive_listing.h"
#include "quorva/trees/subdirectory_listing.h"

namespace quorva {
namespace {

TEST(UncarriedNamesWin32, TablesListsAndFindRecordLeaveThemOut) {
    // A code page that carries both names would leave nothing to count, and the numbers below
    // would not hold.
    if (testing::UncarriedNamesCarried()) GTEST_SKIP() << "this code page carries both names";
    testing::WideTree tree;
    ASSERT_TRUE(testing::AddUncarriedNames(tree));
    const std::string root = tree.RootText();
    struct Case {
        const char* what;
        std::function<int()> run;
        int expected;
        uint32_t unnameable;
    };
    // The root holds gut.txt and one file and one directory with uncarried names. A listing of
    // files alone meets one such name, a listing of subdirectories the other, and the recursive
    // ones meet both, hence 1, 1 and 2.
    const std::vector<Case> cases = {
        {"ListFilesSorted", [&] { return ListFilesSorted(root.c_str(), "", 0); }, 1, 1},
        {"ListSubdirectories", [&] { return ListSubdirectories(root.c_str()); }, 0, 1},
        {"ListFilesRecursive", [&] { return ListFilesRecursive(root.c_str(), "", 0); }, 1, 2},
        {"CollectFileNames", [&] { return CollectFileNames(root.c_str(), "", 0); }, 1, 1},
        {"CollectSubdirectoryNames", [&] { return CollectSubdirectoryNames(root.c_str()); }, 0, 1},
        {"CollectFileRecords",
         [&] {
             int32_t level = 0;
             return CollectFileRecords(root.c_str(), "", 0, level);
         },
         1, 2},
    };
    for (const Case& c : cases) {
        // The counter is read straight after the call it belongs to. The expected values go from 2
        // back to 1, so a listing has to start its count anew and not add to the last one.
        EXPECT_EQ(c.run(), c.expected) << c.what;
        EXPECT_EQ(UnnameableEntries(), c.unnameable) << c.what;
    }
    // Both files of the root count here, the unlisted one included: 1 listed + 1 unnameable = 2.
    EXPECT_EQ(CountMatchingFiles(root.c_str(), ""), 2);
    // The one name the pattern matches is one no text carries.
    platform::FindRecord record;
    EXPECT_FALSE(FindRecordOf((root + "\\b*.txt").c_str(), &record));
    EXPECT_EQ(UnnameableEntries(), 1u);
    EXPECT_TRUE(FindRecordOf((root + "\\g*.txt").c_str(), &record));
    EXPECT_STREQ(record.name, "gut.txt");
    // The flag is shared by the whole process, so it is cleared for whatever test runs next.
    tableOverflow = false;
}

}  // namespace
}  // namespace quorva
