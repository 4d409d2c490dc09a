/*
 * Runs the listings that write into growable lists on small temporary directory trees and compares
 * the entries, counts, levels and size sums they leave behind. The record walks and the name and
 * path listings share recordList, which holds either records or texts, so a test reads its entries
 * back before another listing replaces them. Subdirectory names go to a list of their own. The
 * last test drives the list type directly, checking growth, index limits and restarting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/trees/directory_tables.h"
#include "quorva/trees/growable_list.h"
#include "quorva/trees/name_lists.h"
#include "quorva/trees/record_lists.h"
#include "quorva/trees/record_walks.h"
#include "trees_fixture.h"

namespace quorva {
namespace {

using testing::TreeDir;
using Names = std::vector<std::string>;

// Owns copies of the record's texts, so the values stay comparable after the list is rewritten.
// The root is left out because Records checks it for each entry.
struct Seen {
    std::string name;
    std::string directory;
    bool isDirectory;
    int level;
    bool operator==(const Seen& other) const {
        return name == other.name && directory == other.directory && isDirectory == other.isDirectory &&
               level == other.level;
    }
};

// GoogleTest prints values through this operator when a comparison fails; without it the output
// would be raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << seen.name << " in " << seen.directory << (seen.isDirectory ? " (dir)" : "") << " level "
               << seen.level;
}

std::vector<Seen> Records(int count, const std::string& root) {
    std::vector<Seen> seen;
    for (int i = 0; i < count; ++i) {
        const TreeRecord* record = TreeRecordAt(i);
        if (record == nullptr) {
            // The ASSERT macros need a function returning void, so the failure is recorded by hand
            // and the shortened vector is returned.
            ADD_FAILURE() << "no record " << i;
            break;
        }
        EXPECT_EQ(std::string(record->root), root) << i;
        seen.push_back(Seen{record->name, record->directory, record->isDirectory == 1, record->level});
    }
    return seen;
}

Names Texts(int count) {
    Names texts;
    for (int i = 0; i < count; ++i) {
        const char* text = RecordTextAt(i);
        // Building a std::string from a null pointer is undefined, so a missing text becomes a
        // visible mismatch instead.
        texts.emplace_back(text == nullptr ? "<none>" : text);
    }
    return texts;
}

TEST(CollectTreeRecords, DirectoryRecordComesBeforeItsSubtree) {
    TreeDir dir;
    dir.File("f", 4);
    dir.File("S/g", 6);
    const std::string d = dir.Lib();
    // A start value no walk here would produce shows that the call itself sets the level, which is
    // 0 again at the end.
    int32_t level = 99;
    EXPECT_EQ(CollectTreeRecords(d.c_str(), "", 0, level), 3);
    EXPECT_EQ(lastCount, 3);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(listedSize, 10u);
    EXPECT_EQ(Records(3, d), (std::vector<Seen>{{"f", d, false, 0}, {"S", d, true, 0}, {"g", d + "\\S", false, 1}}));
    EXPECT_EQ(std::string(recordListRoot), d);
}

TEST(CollectFileRecords, FilesOnlyWithLevelsAndTheStartAsRoot) {
    TreeDir dir;
    dir.File("S/g1");
    dir.File("S/T/g2");
    const std::string d = dir.Lib();
    int32_t level = 0;
    ASSERT_EQ(CollectFileRecords(d.c_str(), "", 0, level), 2);
    // S and S\T get no records but still count as levels, so g2 is at level 2.
    EXPECT_EQ(Records(2, d), (std::vector<Seen>{{"g1", d + "\\S", false, 1}, {"g2", d + "\\S\\T", false, 2}}));
}

TEST(CollectFileRecords, EachGroupInOrderAndTwiceWhenMatchedTwice) {
    TreeDir dir;
    dir.File("a.doc");
    dir.File("b.txt");
    const std::string d = dir.Lib();
    int32_t level = 0;
    // Read as TXT, DOC, TXT: b.txt is found by the first and third group, and the results are
    // neither sorted together nor freed of duplicates.
    ASSERT_EQ(CollectFileRecords(d.c_str(), "TXTDOCTXT", 0, level), 3);
    const std::vector<Seen> seen = Records(3, d);
    EXPECT_EQ(seen[0].name, "b.txt");
    EXPECT_EQ(seen[1].name, "a.doc");
    EXPECT_EQ(seen[2].name, "b.txt");
}

TEST(CollectFileRecords, ExactSumPastFourGibibytes) {
    TreeDir dir;
    dir.File("a.bin", uint64_t{3} << 30);
    dir.File("sub/b.bin", (uint64_t{3} << 30) + 5);
    int32_t level = 0;
    ASSERT_EQ(CollectFileRecords(dir.Lib().c_str(), "", 0, level), 2);
    // The sum is 6,442,450,949 bytes, which a double holds exactly; the 32-bit sum wraps to
    // 2,147,483,653.
    EXPECT_EQ(listedSizeExact, static_cast<double>((uint64_t{6} << 30) + 5));
    EXPECT_EQ(listedSize, static_cast<uint32_t>((uint64_t{6} << 30) + 5));
}

TEST(CollectTreeRecords, NeverListsOrEntersADirectoryLink) {
    TreeDir dir;
    dir.File("baum/eigen");
    dir.File("draussen/fremd");
    std::string reason;
    if (!dir.Link("draussen", "baum/verweis", &reason)) GTEST_SKIP() << reason;
    int32_t level = 0;
    // Listing the link would give 2 records, and entering it would add fremd as well.
    EXPECT_EQ(CollectTreeRecords(dir.Lib("baum").c_str(), "", 0, level), 1);
    EXPECT_EQ(std::string(TreeRecordAt(0)->name), "eigen");
}

TEST(CollectFileNames, NamesAndPathsOfOneDirectory) {
    TreeDir dir;
    dir.File("a.txt", 2);
    dir.File("sub/b.txt", 3);
    const std::string d = dir.Lib();
    EXPECT_EQ(CollectFileNames(d.c_str(), "TXT", 0), 1);
    EXPECT_EQ(Texts(1), (Names{"a.txt"}));
    EXPECT_EQ(listedSize, 2u);
    // Appended after the first listing, which left exactly one entry.
    EXPECT_EQ(CollectFilePaths((d + "\\sub").c_str(), "", 1), 1);
    EXPECT_EQ(Texts(2), (Names{"a.txt", d + "\\sub\\b.txt"}));
    // Starting at index 1 continues the sum: 2 + 3.
    EXPECT_EQ(listedSize, 5u);
    EXPECT_EQ(TreeRecordAt(0), nullptr) << "the list holds texts now";

    // An empty directory writes nothing; the list keeps what it held.
    dir.Directory("leer");
    // Even from index 0, the old entries go only once there is something to write, so the returned
    // count, not the list's, tells what was found.
    EXPECT_EQ(CollectFilePaths(dir.Lib("leer").c_str(), "", 0), 0);
    EXPECT_EQ(lastCount, 0);
    EXPECT_EQ(Texts(2), (Names{"a.txt", d + "\\sub\\b.txt"}));
    // A listing from index 0 starts anew.
    EXPECT_EQ(CollectFileNames((d + "\\sub").c_str(), "", 0), 1);
    EXPECT_EQ(recordList.Count(), 1);
}

TEST(CollectSubdirectoryNames, EveryDirectoryNoLimit) {
    TreeDir dir;
    for (int i = 0; i < 2100; ++i) dir.Directory("d" + std::to_string(i));
    dir.File("datei");
    const int count = CollectSubdirectoryNames(dir.Lib().c_str());
    EXPECT_EQ(count, 2100);
    EXPECT_EQ(subdirectoryList.Count(), 2100);
    // The file's name also begins with d, so it is the count of 2100 that shows it was left out.
    for (int i = 0; i < count; ++i) ASSERT_EQ(SubdirectoryNameAt(i)[0], 'd') << i;
}

// Growth keeps every entry where it is and takes memory a block at a time:
// 100,000 entries cost neither a copy of the list per entry nor more than one
// block of spare room.
TEST(GrowableList, GrowsWithoutMovingEntries) {
    GrowableList list;
    // Sets the entry size, so it has to come before the first write.
    list.StartAnew(sizeof(TreeRecord));
    constexpr int COUNT = 100000;
    void* first = list.Write(0);
    ASSERT_NE(first, nullptr);
    std::memset(first, 'a', sizeof(TreeRecord));
    for (int i = 1; i < COUNT; ++i) {
        auto* entry = static_cast<TreeRecord*>(list.Write(i));
        ASSERT_NE(entry, nullptr) << i;
        ASSERT_EQ(entry->size, 0u) << "zero-filled";
        entry->level = i;
    }
    EXPECT_EQ(list.Count(), COUNT);
    // The same address after all the growth means that pointers handed out earlier stay valid
    // while entries are added.
    EXPECT_EQ(list.At(0), first);
    EXPECT_EQ(static_cast<const TreeRecord*>(list.At(COUNT - 1))->level, COUNT - 1);
    EXPECT_LE(list.HeldBytes(), size_t{COUNT} * sizeof(TreeRecord) + (size_t{1} << 20));
    EXPECT_EQ(list.At(COUNT), nullptr);
    EXPECT_EQ(list.Write(-1), nullptr);
    // Index COUNT would append; one further would leave a gap, so it is refused and the count
    // stays as it was.
    EXPECT_EQ(list.Write(COUNT + 1), nullptr) << "only the next entry can be added";
    EXPECT_EQ(list.Count(), COUNT);
    auto* again = static_cast<TreeRecord*>(list.Write(7));
    ASSERT_EQ(again, list.At(7));
    // Entry 7 held level 7 from the loop above.
    EXPECT_EQ(again->level, 0) << "an entry written again is zero-filled";
    // Starting anew gives back all memory, so pointers such as first and again must not be used
    // afterwards.
    list.StartAnew(10);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.HeldBytes(), 0u);
}

}  // namespace
}  // namespace quorva
