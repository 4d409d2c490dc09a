// A name the caller's code page cannot carry (the platform hands out only a
// stand-in for it) is left out of every listing that hands out names, and
// counted in UnnameableEntries, not in tableOverflow (which says that more
// was found than the tables hold). Counting goes on taking it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "quorva/files/find_data.h"
#include "quorva/paths/unnameable_entries.h"
#include "support/uncarried_names.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/file_listing.h"
#include "quorva/trees/name_lists.h"
#include "quorva/trees/record_lists.h"
#include "quorva/trees/record_walks.h"
#include "quorva/trees/recursive_listing.h"
#include "quorva/trees/subdirectory_listing.h"
#include "trees_fixture.h"

namespace quorva {
namespace {

using testing::TreeDir;

// gut.txt, gut\innen.txt, and bxr.txt and bxr\drin.txt, whose names
// "bxr" and "bxr.txt" stand for names the code page cannot carry.
class UncarriedNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.File("gut.txt");
        dir_.File("gut/innen.txt");
        dir_.File("bxr.txt");
        dir_.File("bxr/drin.txt");
    }
    std::string Dir() const { return dir_.Lib(); }
    TreeDir dir_;
};

// Every text a listing wrote, whatever it wrote it to.
std::string Written(const char* what, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(what, "records") == 0) {
            all += std::string(TreeRecordAt(i)->directory) + "\\" + TreeRecordAt(i)->name + ";";
        } else if (std::strcmp(what, "texts") == 0) {
            all += std::string(RecordTextAt(i)) + ";";
        } else if (std::strcmp(what, "subdirectories") == 0) {
            all += std::string(subdirectoryNames[i]) + ";";
        } else if (std::strcmp(what, "subdirectoryList") == 0) {
            all += std::string(static_cast<const char*>(subdirectoryList.At(i))) + ";";
        } else {
            all += std::string(fileDirectories[i]) + "\\" + fileNames[i] + ";";
        }
    }
    return all;
}

TEST_F(UncarriedNameTest, ListingsLeaveItOutAndCountIt) {
    struct Case {
        const char* what;
        std::function<int(const char*)> run;
        const char* written;
        int expected;
        uint32_t unnameable;  // the file, and the directory with all below it
    };
    const std::vector<Case> cases = {
        {"ListFilesSorted", [](const char* d) { return ListFilesSorted(d, "", 0); }, "files", 1, 1},
        {"ListSubdirectories", [](const char* d) { return ListSubdirectories(d); }, "subdirectories", 1, 1},
        {"ListFilesRecursive", [](const char* d) { return ListFilesRecursive(d, "", 0); }, "files", 2, 2},
        {"CollectFileNames", [](const char* d) { return CollectFileNames(d, "", 0); }, "texts", 1, 1},
        {"CollectFilePaths", [](const char* d) { return CollectFilePaths(d, "", 0); }, "texts", 1, 1},
        {"CollectSubdirectoryNames", [](const char* d) { return CollectSubdirectoryNames(d); }, "subdirectoryList", 1,
         1},
        {"CollectTreeRecords",
         [](const char* d) {
             int32_t level = 0;
             return CollectTreeRecords(d, "", 0, level);
         },
         "records", 3, 2},
        {"CollectFileRecords",
         [](const char* d) {
             int32_t level = 0;
             return CollectFileRecords(d, "", 0, level);
         },
         "records", 2, 2},
    };
    for (const Case& c : cases) {
        testing::UncarriedNames uncarried({"bxr", "bxr.txt"});
        tableOverflow = false;
        const int count = c.run(Dir().c_str());
        EXPECT_EQ(count, c.expected) << c.what;
        EXPECT_EQ(UnnameableEntries(), c.unnameable) << c.what;
        EXPECT_FALSE(tableOverflow) << c.what;
        const std::string written = Written(c.written, count);
        EXPECT_EQ(written.find("bxr"), std::string::npos) << c.what << ": " << written;
        EXPECT_NE(written.find("gut"), std::string::npos) << c.what << ": " << written;
    }
    tableOverflow = false;
    // Without the mark every name is listed, and nothing is counted.
    EXPECT_EQ(ListFilesRecursive(Dir().c_str(), "", 0), 4);
    EXPECT_EQ(UnnameableEntries(), 0u);
    EXPECT_FALSE(tableOverflow);
}

TEST_F(UncarriedNameTest, CountingTakesItAndTheFindRecordLeavesItOut) {
    testing::UncarriedNames uncarried({"bxr", "bxr.txt"});
    EXPECT_EQ(CountMatchingFiles(Dir().c_str(), ""), 2);
    platform::FindRecord record;
    GetFindData((Dir() + "\\bxr.txt").c_str(), &record);
    EXPECT_EQ(record.name[0], '\0');
    EXPECT_EQ(UnnameableEntries(), 1u);
    GetFindData((Dir() + "\\gut.txt").c_str(), &record);
    EXPECT_STREQ(record.name, "gut.txt");
    EXPECT_EQ(UnnameableEntries(), 0u);
}

}  // namespace
}  // namespace quorva
