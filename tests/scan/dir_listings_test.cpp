#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"
#include "support/tree_fixture.h"

namespace quorva {
namespace {

using testing::Tree;
using testing::Writable;

// Reads the stored entries by index, so it shows the order after sorting and also whatever earlier
// calls on the same scanner left in the list.
std::vector<std::string> Listed(const DirScanner& scanner) {
    std::vector<std::string> names;
    for (int i = 0; i < scanner.EntryCount(); ++i) names.push_back(scanner.EntryName(i));
    return names;
}

// The parentheses of this call keep the commas of the list together inside a test macro; a bare
// braced list would be split into several macro arguments.
std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

// The names in the order the platform's search delivers them.
std::vector<std::string> AsFound(const Tree& tree) {
    // A separate scanner with default settings, stepped by cursor: the names come from no listing
    // call, so the expected order does not depend on the code under test.
    DirScanner cursor;
    std::vector<char> dir = tree.Buffer();
    std::vector<std::string> names;
    for (bool more = cursor.FirstFile(dir.data()); more; more = cursor.NextFile())
        names.push_back(cursor.CurrentName());
    return names;
}

// Whole hours before one fixed moment, so that equal ages give equal stamps.
// Through the seam, which sets the times of directories on both platforms.
void SetWriteTime(const Tree& tree, const std::string& name, int hoursAgo) {
    // Initialised on the first call and kept, so a clock tick between two calls cannot separate
    // files given the same age.
    static const int64_t now = platform::Os().currentTime();
    // The hours are widened before the multiplication; 48 hours, for example, become 172800
    // seconds before the fixed moment.
    const platform::FileTime write = platform::FileTimeFromUnixSeconds(now - 3600 * int64_t{hoursAgo});
    // ASSERT_EQ returns from this helper only: the calling test records the failure but goes on
    // with the old time.
    ASSERT_EQ(platform::Os().setFileTimes((tree / name).c_str(), nullptr, nullptr, &write), platform::OS_OK) << name;
}

TEST(DirListings, EntryFieldsAndTotal) {
    Tree tree({{"a.txt", 3}, {"b.doc", 4000}, {"sub/"}, {"sub/inner.txt", 9}});
    DirScanner scanner;
    scanner.sortOrder = SORT_BY_NAME;
    std::vector<char> dir = tree.Buffer();
    // Counts the two files directly in the directory; sub is no file and sub/inner.txt is not
    // reached, because a listing does not descend.
    ASSERT_EQ(scanner.ListFiles(dir.data()), 2);
    EXPECT_EQ(Listed(scanner), Names({"a.txt", "b.doc"}));
    EXPECT_EQ(scanner.totalSize, 4003.0);
    EXPECT_STREQ(scanner.EntryDirectory(0), tree.Path().c_str());
    // Directory and name are joined with a backslash whatever separator the platform itself uses.
    EXPECT_EQ(scanner.EntryPath(0), tree.Path() + "\\a.txt");
    EXPECT_EQ(scanner.EntrySize(1), 4000u);
    EXPECT_FALSE(scanner.EntryIsDirectory(0));
    EXPECT_EQ(scanner.EntryLevel(0), 0);
    EXPECT_GT(scanner.EntryModified(0).datePart.year, 2000);

    // A later index adds; the subdirectory listing leaves the total alone.
    std::vector<char> sub = tree.Buffer("sub");
    // Start 2 places the entry behind the two already stored, and the result is the number added,
    // not the length of the list. The last argument is a level that is stored with the entry as
    // given.
    ASSERT_EQ(scanner.ListFilesOfExtension(sub.data(), 2, "txt", 5), 1);
    EXPECT_EQ(scanner.EntryLevel(2), 5);
    // 4003 from the first listing plus the 9 bytes of inner.txt.
    EXPECT_EQ(scanner.totalSize, 4012.0);
    ASSERT_EQ(scanner.ListDirectories(dir.data(), 3), 1);
    EXPECT_STREQ(scanner.EntryName(3), "sub");
    EXPECT_TRUE(scanner.EntryIsDirectory(3));
    EXPECT_EQ(scanner.EntrySize(3), 0u);
    EXPECT_EQ(scanner.totalSize, 4012.0);

    // Start 0 begins a new sum of exactly what was accepted.
    scanner.Reset();
    // Reset has cleared the filter, so it is set after that call. Of the two files only b.doc has
    // the extension, so the 3 bytes of a.txt stay out of the sum.
    scanner.filterFlags = SKIP_EMPTY_FILES;
    ASSERT_EQ(scanner.ListFilesOfExtension(dir.data(), 0, "doc", 0), 1);
    EXPECT_EQ(scanner.totalSize, 4000.0);
}

// The order is a plain integer, so the table can also hold 17, a value outside the named orders
// that is expected to sort like SORT_BY_NAME.
struct OrderCase {
    int32_t order;
    std::vector<std::string> expected;
};

TEST(DirListings, SortOrdersAndTheirTieRules) {
    // 9 bytes against 10 (ten digits, so 9 comes first); equal sizes fall
    // back on base name, then extension; old.txt is older than everything.
    Tree tree({{"b9.dat", 9}, {"a10.dat", 10}, {"c.txt", 5}, {"c.doc", 5}, {"old.txt", 20}, {"B.TXT", 7}});
    // These five share one stamp, so under SORT_BY_DATE only old.txt is placed by its age and the
    // rest must fall back on the name.
    for (const char* name : {"b9.dat", "a10.dat", "c.txt", "c.doc", "B.TXT"}) SetWriteTime(tree, name, 1);
    SetWriteTime(tree, "old.txt", 48);
    // Letter case does not count: B.TXT stands between a10.dat and b9.dat by name, and among the
    // txt files by extension. Dates and sizes ascend, so the oldest and the smallest come first.
    const std::vector<OrderCase> cases = {
        {SORT_BY_NAME, {"a10.dat", "B.TXT", "b9.dat", "c.doc", "c.txt", "old.txt"}},
        {SORT_BY_EXTENSION, {"a10.dat", "b9.dat", "c.doc", "B.TXT", "c.txt", "old.txt"}},
        {SORT_BY_DATE, {"old.txt", "a10.dat", "B.TXT", "b9.dat", "c.doc", "c.txt"}},
        {SORT_BY_SIZE, {"c.doc", "c.txt", "B.TXT", "b9.dat", "a10.dat", "old.txt"}},
        {17, {"a10.dat", "B.TXT", "b9.dat", "c.doc", "c.txt", "old.txt"}},
        {SORT_AS_FOUND, AsFound(tree)},
    };
    for (const OrderCase& c : cases) {
        DirScanner scanner;
        scanner.sortOrder = c.order;
        std::vector<char> dir = tree.Buffer();
        ASSERT_EQ(scanner.ListFiles(dir.data()), 6) << "order " << c.order;
        EXPECT_EQ(Listed(scanner), c.expected) << "order " << c.order;
    }
}

// The three files agree in time, size, base name and extension once case is ignored. The
// comparison therefore ends in a tie, and only a stable sort leaves them as they were read.
TEST(DirListings, EqualKeysKeepTheOrderRead) {
    // Names that differ only in case, where the file system keeps both.
    Tree tree({{"x.txt", 1}, {"X.TXT", 1}, {"x.Txt", 1}});
    const std::vector<std::string> found = AsFound(tree);
    // Where case is folded, the three names denote a single file and there is no tie to examine.
    if (found.size() != 3) GTEST_SKIP() << "this file system folds the case of names";
    for (int32_t order : {SORT_BY_EXTENSION, SORT_BY_DATE, SORT_BY_SIZE}) {
        DirScanner scanner;
        scanner.sortOrder = order;
        std::vector<char> dir = tree.Buffer();
        for (const char* name : {"x.txt", "X.TXT", "x.Txt"}) SetWriteTime(tree, name, 2);
        scanner.ListFiles(dir.data());
        EXPECT_EQ(Listed(scanner), found) << "order " << order;
    }
}

TEST(DirListings, UmlautsSortAsTheirCapitals) {
    // ä upper-cases to Ä (0xC4), which follows every ASCII letter.
    const std::string umlaut = "\xE4pfel.txt";
    Tree tree({{"zebra.txt", 1}, {"apfel.txt", 1}});
    tree.AddFile(umlaut, 1);
    // The name is a raw single byte 0xE4, which a file system that insists on another encoding may
    // refuse or alter.
    if (AsFound(tree).size() != 3) GTEST_SKIP() << "no Latin-1 names here";
    DirScanner scanner;
    scanner.sortOrder = SORT_BY_NAME;
    std::vector<char> dir = tree.Buffer();
    scanner.ListFiles(dir.data());
    // Bytes have to be compared as unsigned values: 0xC4 lies above Z (0x5A), but as a signed char
    // it would be negative and put the umlaut first.
    EXPECT_EQ(Listed(scanner), (std::vector<std::string>{"apfel.txt", "zebra.txt", umlaut}));
}

TEST(DirListings, SubdirectoryOrdersAndDotNames) {
    Tree tree({{"beta/"}, {"Alpha/"}, {".git/"}, {"file.txt", 1}});
    SetWriteTime(tree, "beta", 30);
    SetWriteTime(tree, "Alpha", 10);
    SetWriteTime(tree, ".git", 20);
    struct Case {
        int32_t order;
        std::vector<std::string> expected;
    };
    // Directories have size 0, so SORT_BY_SIZE finds only ties and gives the name order. By date
    // the ages 30, 20 and 10 hours put beta first and Alpha last.
    for (const Case& c : {Case{SORT_BY_NAME, {".git", "Alpha", "beta"}}, Case{SORT_BY_SIZE, {".git", "Alpha", "beta"}},
                          Case{SORT_BY_DATE, {"beta", ".git", "Alpha"}}}) {
        DirScanner scanner;
        scanner.sortOrder = c.order;
        // Both bits concern files alone: .git stays despite its dot, and the directories stay
        // despite their size of 0.
        scanner.filterFlags = SKIP_DOT_NAMES | SKIP_EMPTY_FILES;
        std::vector<char> dir = tree.Buffer();
        ASSERT_EQ(scanner.ListDirectories(dir.data()), 3) << "order " << c.order;
        EXPECT_EQ(Listed(scanner), c.expected) << "order " << c.order;
    }
}

TEST(DirListings, FilterBits) {
    Tree tree({{"plain.txt", 5},
               {"empty.txt", 0},
               {".profil", 3},
               {"secret.txt", 4, platform::ATTRIBUTE_HIDDEN},
               {"hiddendir/", 0, platform::ATTRIBUTE_HIDDEN},
               {"open/"}});
    // Asks the file system whether the attribute survived, since the SKIP_HIDDEN case means
    // something only where it did.
    const bool hiddenKept = tree.Keeps("secret.txt", platform::ATTRIBUTE_HIDDEN);
    // POSIX marks dot names hidden.
    const bool dotIsHidden = tree.Keeps(".profil", platform::ATTRIBUTE_HIDDEN);
    struct Case {
        uint32_t flags;
        std::vector<std::string> files;
        std::vector<std::string> directories;
    };
    std::vector<Case> cases = {
        {0, {".profil", "empty.txt", "plain.txt", "secret.txt"}, {"hiddendir", "open"}},
        {SKIP_EMPTY_FILES, {".profil", "plain.txt", "secret.txt"}, {"hiddendir", "open"}},
        {SKIP_DOT_NAMES, {"empty.txt", "plain.txt", "secret.txt"}, {"hiddendir", "open"}},
    };
    if (hiddenKept) {
        // Where a leading dot already makes a file hidden, .profil disappears along with
        // secret.txt; elsewhere it stays.
        cases.push_back({SKIP_HIDDEN,
                         dotIsHidden ? Names({"empty.txt", "plain.txt"}) : Names({".profil", "empty.txt", "plain.txt"}),
                         {"open"}});
    }
    for (const Case& c : cases) {
        DirScanner scanner;
        scanner.sortOrder = SORT_BY_NAME;
        scanner.filterFlags = c.flags;
        std::vector<char> dir = tree.Buffer();
        scanner.ListFiles(dir.data());
        EXPECT_EQ(Listed(scanner), c.files) << "flags " << c.flags;
        // Empties the list, so the directories are not mixed with the files before them. It also
        // resets sort order and filter, which is why both are assigned again.
        scanner.Reset();
        scanner.sortOrder = SORT_BY_NAME;
        scanner.filterFlags = c.flags;
        scanner.ListDirectories(dir.data());
        EXPECT_EQ(Listed(scanner), c.directories) << "flags " << c.flags;
    }
}

TEST(DirListings, ExtensionLists) {
    Tree tree({{"a.txt", 1}, {"b.doc", 2}, {"noext", 4}, {"c.TXT", 8}});
    struct Case {
        const char* list;
        int count;
        std::vector<std::string> names;  // by name within each extension
    };
    // Slots are handled in list order and sorted one by one: TXT gives a.txt and c.TXT, the empty
    // slot noext, DOC b.doc. A trailing comma opens no slot, an empty list takes all files, a
    // repeated slot lists its files again, and ten characters are too many for one extension.
    for (const Case& c : {Case{"TXT,,DOC", 4, {"a.txt", "c.TXT", "noext", "b.doc"}},
                          Case{"txt,", 2, {"a.txt", "c.TXT"}}, Case{"", 4, {"a.txt", "b.doc", "c.TXT", "noext"}},
                          Case{"doc,doc", 2, {"b.doc", "b.doc"}}, Case{"abcdefghij", 0, {}}}) {
        DirScanner scanner;
        scanner.sortOrder = SORT_BY_NAME;
        std::vector<char> dir = tree.Buffer();
        EXPECT_EQ(scanner.ListFilesByExtensions(dir.data(), c.list), c.count) << c.list;
        EXPECT_EQ(Listed(scanner), c.names) << c.list;
    }
    std::string tooMany;
    // The last comma opens no slot, so this makes 101 slots, one more than the list can hold. The
    // whole list is then refused instead of being cut to the first hundred.
    for (int i = 0; i < 101; ++i) tooMany += "t,";
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    EXPECT_EQ(scanner.ListFilesByExtensions(dir.data(), tooMany.c_str()), 0);
    EXPECT_EQ(scanner.EntryCount(), 0);
}

TEST(DirListings, ReservedCountNeverLimitsOrOverruns) {
    Tree tree({{"1.txt", 1}, {"2.txt", 2}, {"3.txt", 3}, {"4.txt", 4}, {"5.txt", 5}});
    // Fewer than, exactly as many as, and far more than the five files present.
    for (int32_t reserved : {1, 5, 1000}) {
        DirScanner scanner;
        scanner.reservedCount = reserved;
        scanner.sortOrder = SORT_BY_SIZE;
        std::vector<char> dir = tree.Buffer();
        EXPECT_EQ(scanner.ListFiles(dir.data()), 5) << reserved;
        EXPECT_EQ(scanner.EntryCount(), 5) << reserved;
        EXPECT_EQ(Listed(scanner), Names({"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})) << reserved;
        EXPECT_EQ(scanner.totalSize, 15.0) << reserved;
        EXPECT_EQ(scanner.reservedCount, reserved);
    }
}

TEST(DirListings, BadDirectoryTexts) {
    Tree tree({{"a.txt", 1}});
    DirScanner scanner;
    // Too long for the scanner's directory text; the listing returns 0 rather than an error code,
    // as it does for the missing directory below.
    std::vector<char> tooLong = Writable(tree.Path() + "\\" + std::string(260, 'x'));
    EXPECT_EQ(scanner.ListFiles(tooLong.data()), 0);
    EXPECT_EQ(scanner.ListDirectories(tooLong.data()), 0);
    std::vector<char> missing = Writable(tree / "missing");
    EXPECT_EQ(scanner.ListFiles(missing.data()), 0);
    EXPECT_EQ(scanner.EntryCount(), 0);
}

TEST(DirListings, EmptyTextListsTheWorkingDirectory) {
    Tree tree({{"here.txt", 2}, {"sub/"}});
    testing::InDirectory inside(tree.Path());
    ASSERT_TRUE(inside.Ok());
    DirScanner scanner;
    char dir[4] = "";
    ASSERT_EQ(scanner.ListFiles(dir), 1);
    // With no directory text the path is the bare name. A separator in front would turn it into a
    // path from the root.
    EXPECT_STREQ(scanner.EntryPath(0), "here.txt");
    ASSERT_EQ(scanner.ListDirectories(dir, 1), 1);
    EXPECT_STREQ(scanner.EntryPath(1), "sub");
}

TEST(DirListings, CompareEntriesByNameForQsort) {
    Tree tree({{"b.txt", 1}, {"A.doc", 1}, {"a.txt", 1}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    ASSERT_EQ(scanner.ListFiles(dir.data()), 3);
    // qsort moves whole records as raw bytes, so the stride must be the stored record size.
    std::qsort(scanner.entries.Data(), 3, SCAN_ENTRY_SIZE, DirScanner::CompareEntriesByName);
    EXPECT_EQ(Listed(scanner), Names({"A.doc", "a.txt", "b.txt"}));
    // A copy at another address: equality has to come from the names, not from comparing pointers.
    ScanEntry same = *static_cast<const ScanEntry*>(scanner.entries.At(1));
    EXPECT_EQ(DirScanner::CompareEntriesByName(scanner.entries.At(1), &same), 0);
    // b.txt against A.doc, so the result for a greater first entry is positive.
    EXPECT_EQ(DirScanner::CompareEntriesByName(scanner.entries.At(2), scanner.entries.At(0)), 1);
}

}  // namespace
}  // namespace quorva
