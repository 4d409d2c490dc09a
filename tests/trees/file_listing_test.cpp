#include "quorva/trees/file_listing.h"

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

// The base name decides first, padded to 190 places (so A before AB), then
// the extension (a.doc before A.TXT); letters compare without case, umlauts
// included (\xE4a, "äa", before \xC4b, "Äb", which a plain a-z upper-casing
// would put the other way round); a name without a dot sorts before the same
// name with one.
TEST(ListFilesSorted, OrdersByPaddedBaseNameThenExtension) {
    TreeDir dir;
    for (const char* name : {"AB.TXT", "zeta", "A.TXT",
                             "\xC4"
                             "b.txt",
                             "a.doc",
                             "\xE4"
                             "a.txt",
                             "zeta.a"}) {
        dir.File(name);
    }
    dir.Directory("sub.txt");
    const int count = ListFilesSorted(dir.Lib().c_str(), "", 0);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(lastCount, 7);
    // \344 and \304 are Latin-1's a and A with diaeresis.
    EXPECT_EQ(ListedNames(0, count), (Names{"a.doc", "A.TXT", "AB.TXT", "zeta", "zeta.a", "\344a.txt", "\304b.txt"}));
}

TEST(ListFilesSorted, ExtensionStringsChooseTheFiles) {
    TreeDir dir;
    for (const char* name : {"b.txt", "a.doc", "c.TXT", "d.dat", "e"}) dir.File(name);
    // The string is read in groups of three letters, without regard to case. "TXTDO" is TXT and an
    // incomplete rest that is ignored; "TX" has no full group at all and so chooses every file, as
    // the empty string does.
    const struct {
        const char* extensions;
        Names names;
    } cases[] = {
        // The groups are searched in order and sorted together.
        {"TXTDOC", {"a.doc", "b.txt", "c.TXT"}},
        {"TXTDO", {"b.txt", "c.TXT"}},
        {"doc", {"a.doc"}},
        {"", {"a.doc", "b.txt", "c.TXT", "d.dat", "e"}},
        {"TX", {"a.doc", "b.txt", "c.TXT", "d.dat", "e"}},
        {"XYZ", {}},
    };
    for (const auto& c : cases) {
        const int count = ListFilesSorted(dir.Lib().c_str(), c.extensions, 0);
        EXPECT_EQ(ListedNames(0, count), c.names) << c.extensions;
        // The count is made without the tables and must agree with what the listing stores for the
        // same string.
        EXPECT_EQ(CountMatchingFiles(dir.Lib().c_str(), c.extensions), static_cast<int>(c.names.size()))
            << c.extensions;
    }
}

TEST(ListFilesSorted, WritesFromStartAndSumsSizes) {
    TreeDir dir;
    dir.File("eins/a", 10);
    dir.File("eins/b", 20);
    dir.File("zwei/c", 5);
    EXPECT_EQ(ListFilesSorted(dir.Lib("eins").c_str(), "", 0), 2);
    EXPECT_EQ(listedSize, 30u);
    // Empties the slot after the expected end: the listing from index 2 writes one name, so any
    // text found here later would be a write too far.
    fileNames[3][0] = '\0';
    EXPECT_EQ(ListFilesSorted(dir.Lib("zwei").c_str(), "", 2), 1);
    EXPECT_EQ(ListedNames(0, 3), (Names{"a", "b", "c"}));
    EXPECT_EQ(fileSizes[2], 5u);
    EXPECT_EQ(std::string(fileNames[3]), "") << "nothing beyond the listing is written";
    EXPECT_EQ(listedSize, 35u) << "a listing from a later index adds to the sum";
    // The count of the last listing alone, not the number of filled slots, which is 3.
    EXPECT_EQ(lastCount, 1);
    EXPECT_EQ(ListFilesSorted(dir.Lib("zwei").c_str(), "", 0), 1);
    EXPECT_EQ(listedSize, 5u) << "a listing from index 0 starts the sum again";
}

TEST(ListFilesSorted, AFullTableTakesWhatFitsAndSaysSo) {
    TreeDir dir;
    dir.File("a.txt");
    dir.File("b.txt");
    dir.File("c.doc");
    tableOverflow = false;
    // Two slots are left and two .txt files match, so the table is filled to its last slot without
    // overflow.
    EXPECT_EQ(ListFilesSorted(dir.Lib().c_str(), "TXT", TABLE_CAPACITY - 2), 2);
    EXPECT_FALSE(tableOverflow) << "exactly full is no overflow";
    // The counter is compared with its value before the call, since earlier overflows may already
    // have raised it.
    const uint32_t before = TableOverflowCount();
    // Three files match but one slot is left: one name is stored, and both the return value and
    // lastCount say 1, not 3.
    EXPECT_EQ(ListFilesSorted(dir.Lib().c_str(), "TXTDOC", TABLE_CAPACITY - 1), 1);
    EXPECT_TRUE(tableOverflow);
    EXPECT_GT(TableOverflowCount(), before);
    EXPECT_EQ(lastCount, 1);
    EXPECT_EQ(ListFilesSorted(dir.Lib().c_str(), "", TABLE_CAPACITY), 0);
    EXPECT_EQ(ListFilesSorted(dir.Lib().c_str(), "", -1), 0) << "a negative start writes nothing";
    tableOverflow = false;
}

TEST(ListFilesSorted, NamesLongerThanTheFieldAreLeftOut) {
    TreeDir dir;
    // The base name alone fills the whole field, which leaves no room for the extension or the
    // closing zero.
    const std::string longName = std::string(TABLE_NAME_SIZE, 'n') + ".txt";
    dir.File(longName);
    dir.File("kurz.txt");
    tableOverflow = false;
    EXPECT_EQ(ListFilesSorted(dir.Lib().c_str(), "", 0), 1);
    EXPECT_EQ(std::string(fileNames[0]), "kurz.txt");
    // A name left out for its length raises the same flag as a full table, so the flag means that
    // the listing is incomplete.
    EXPECT_TRUE(tableOverflow);
    tableOverflow = false;
}

// Sizes past 4 GiB: the table keeps the low 32 bits beside the whole size,
// and the listed sum wraps around.
TEST(ListFilesSorted, HugeFilesKeepTheirWholeSize) {
    TreeDir dir;
    // 5 GiB + 7 is 5368709127; its low 32 bits are 1073741831, so the exact and the short size
    // differ clearly.
    const uint64_t size = (uint64_t{5} << 30) + 7;
    dir.File("gross.bin", size);
    dir.File("klein.bin", uint64_t{3} << 30);
    ASSERT_EQ(ListFilesSorted(dir.Lib().c_str(), "", 0), 2);
    EXPECT_EQ(fileSizesExact[0], size);
    EXPECT_EQ(fileSizes[0], static_cast<uint32_t>(size));
    // Together the files have 8 GiB + 7 bytes. 8 GiB is a multiple of 2^32, so the 32-bit sum
    // comes out as 7.
    EXPECT_EQ(listedSize, static_cast<uint32_t>(size + (uint64_t{3} << 30)));
}

}  // namespace
}  // namespace quorva
