/*
 * Builds small trees in the temporary folder, runs CopyTree on them and checks its result together
 * with what then lies on disk. The source text names a directory and, after the last backslash, a
 * pattern that chooses files at every depth below it; the helpers take paths relative to the
 * temporary folder. Result 0 also covers a copy that found nothing to do, while 1 stands for one
 * that was refused or stopped.
 */
#include "quorva/file_trees/tree_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/directory_link.h"
#include "support/files_fixture.h"
#include "quorva/trees/directory_tables.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::PathExists;
using testing::SizeOf;

class CopyTreeTest : public testing::FilesTest {
protected:
    // The default of 10 bytes is what the later size checks compare with, so a test that passes
    // another size needs its own expected value.
    void Make(const std::vector<std::string>& files, uint64_t size = 10) {
        for (const std::string& file : files) temp_.AddFile(file, size);
    }
    bool Has(const std::string& relative) const { return PathExists(temp_ / relative); }
};

TEST_F(CopyTreeTest, CopiesMatchingFilesAndRebuildsTheirDirectories) {
    // x and x/y hold no file of their own, so z.txt shows that the directories on the way to a
    // deeper match are made too. nur_doc holds just a file that does not match.
    Make({"quelle/a.txt", "quelle/sub/b.txt", "quelle/sub/c.doc", "quelle/nur_doc/d.doc", "quelle/x/y/z.txt"});
    EXPECT_EQ(CopyTree(Path("quelle\\*.txt").c_str(), Path("ziel").c_str()), 0);
    for (const char* copied : {"ziel/a.txt", "ziel/sub/b.txt", "ziel/x/y/z.txt"}) EXPECT_TRUE(Has(copied)) << copied;
    EXPECT_FALSE(Has("ziel/sub/c.doc"));
    EXPECT_FALSE(Has("ziel/nur_doc")) << "directories without matching files are not made";
    EXPECT_EQ(SizeOf(temp_ / "ziel/sub/b.txt"), 10u);
}

TEST_F(CopyTreeTest, ThePatternChoosesTheFiles) {
    Make({"q/a.txt", "q/b.doc", "q/c.c", "q/d"});
    // The letters after the dot are a list of three-letter extensions: "*.txtdoc" takes a.txt and
    // b.doc. "TXT" shows that the list works without wildcard or dot and that case does not count.
    const struct {
        const char* pattern;
        std::vector<std::string> copied;
    } cases[] = {
        {"*.txt", {"a.txt"}},
        {"*.txtdoc", {"a.txt", "b.doc"}},
        {"*.*", {"a.txt", "b.doc", "c.c", "d"}},
        // A list under three characters means every file.
        {"*.c", {"a.txt", "b.doc", "c.c", "d"}},
        {"TXT", {"a.txt"}},
    };
    int round = 0;
    for (const auto& c : cases) {
        // A target of its own for each pattern, z0 to z4: in a shared one the copies of an earlier
        // round would be counted again.
        const std::string target = "z" + std::to_string(round++);
        EXPECT_EQ(CopyTree(Path(std::string("q\\") + c.pattern).c_str(), Path(target).c_str()), 0) << c.pattern;
        std::vector<std::string> copied;
        for (const auto& entry : fs::directory_iterator(testing::StandardPath(temp_ / target))) {
            copied.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order; the expected lists are written in sorted order.
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(copied, c.copied) << c.pattern;
    }
}

TEST_F(CopyTreeTest, NothingMatchingMakesNothing) {
    Make({"q/a.doc", "q/sub/b.doc"});
    EXPECT_EQ(CopyTree(Path("q\\*.txt").c_str(), Path("ziel").c_str()), 0);
    EXPECT_FALSE(Has("ziel"));
}

TEST_F(CopyTreeTest, CopiesKeepTimesAndAttributes) {
    Make({"q/sub/fest.txt"});
    // Two different times, so that a copy that mixed them up would show 1200000000 as its write
    // time.
    testing::SetTimes(temp_ / "q/sub/fest.txt", 1200000000, 1100000000);
    testing::SetReadOnlyBit(temp_ / "q/sub/fest.txt", true);
    EXPECT_EQ(CopyTree(Path("q\\*.*").c_str(), Path("ziel").c_str()), 0);
    platform::DirectoryEntry entry;
    ASSERT_TRUE(testing::EntryOf(temp_ / "ziel/sub/fest.txt", &entry));
    EXPECT_EQ(entry.writeTime, 1100000000);
    EXPECT_NE(entry.attributes & platform::ATTRIBUTE_READONLY, 0u);
    // Windows does not delete a read-only file, so source and copy are both made writable again
    // before the test ends.
    testing::SetReadOnlyBit(temp_ / "q/sub/fest.txt", false);
    testing::SetReadOnlyBit(temp_ / "ziel/sub/fest.txt", false);
}

TEST_F(CopyTreeTest, ADirectoryThatCannotBeMadeStopsTheCopy) {
    Make({"q/a.txt", "q/sub/b.txt"});
    temp_.AddFile("ziel/sub", 1);  // a file where the directory must go
    EXPECT_EQ(CopyTree(Path("q\\*.txt").c_str(), Path("ziel").c_str()), 1);
    // This needs a.txt to be copied before sub is entered; the other way round the copy would stop
    // with a.txt still missing.
    EXPECT_TRUE(Has("ziel/a.txt")) << "files copied before stay";
}

// The tree is not listed through the tables: no limit on its files.
TEST_F(CopyTreeTest, EveryMatchingFileIsCopiedHoweverMany) {
    temp_.AddDirectory("q");
    // The bound is inclusive: f0 to f<TABLE_CAPACITY> makes one file more than the table holds.
    for (int i = 0; i <= TABLE_CAPACITY; ++i) temp_.AddFile("q/f" + std::to_string(i), 0);
    EXPECT_EQ(CopyTree(Path("q\\*.*").c_str(), Path("ziel").c_str()), 0);
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(testing::StandardPath(temp_ / "ziel"))) {
        (void)entry;
        ++copied;
    }
    EXPECT_EQ(copied, TABLE_CAPACITY + 1);
}

// "*." names the files without a dot, as the directory search reads it; a
// trailing separator names the directory itself.
TEST_F(CopyTreeTest, NamesWithoutADotAndATrailingSeparator) {
    Make({"q/ohne", "q/mit.txt", "q/sub/auch_ohne"});
    EXPECT_EQ(CopyTree(Path("q\\*.").c_str(), Path("z1").c_str()), 0);
    EXPECT_TRUE(Has("z1/ohne"));
    EXPECT_TRUE(Has("z1/sub/auch_ohne"));
    EXPECT_FALSE(Has("z1/mit.txt"));
    // Nothing follows the separator, so no pattern narrows the choice and mit.txt is copied as
    // well.
    EXPECT_EQ(CopyTree((Path("q") + "\\").c_str(), Path("z2").c_str()), 0);
    for (const char* copied : {"z2/ohne", "z2/mit.txt", "z2/sub/auch_ohne"}) EXPECT_TRUE(Has(copied)) << copied;
}

TEST_F(CopyTreeTest, NoTemporaryStaysBesideTheCopies) {
    Make({"q/a.txt", "q/sub/b.txt"});
    EXPECT_EQ(CopyTree(Path("q\\*.*").c_str(), Path("ziel").c_str()), 0);
    std::vector<std::string> names;
    // The walk also yields directories, hence "sub" in the expected names. The comparison is
    // exact, so a leftover under whatever name would fail it.
    for (const auto& entry : fs::recursive_directory_iterator(testing::StandardPath(temp_ / "ziel"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
}

TEST_F(CopyTreeTest, NeverCopiesThroughADirectoryLink) {
    Make({"q/eigen.txt", "draussen/fremd.txt"});
    std::string reason;
    if (!testing::MakeDirectoryLink(temp_.Path(), "draussen", "q/link", &reason)) GTEST_SKIP() << reason;
    // Passing over a link is not a failure: the result stays 0, and not even an empty directory
    // takes its place in the copy.
    EXPECT_EQ(CopyTree(Path("q\\*.*").c_str(), Path("ziel").c_str()), 0);
    EXPECT_TRUE(Has("ziel/eigen.txt"));
    EXPECT_FALSE(Has("ziel/link"));
}

// Every entry below the temporary folder with its size (-1 a directory).
std::vector<std::pair<std::string, int64_t>> Listing(const fs::path& root) {
    std::vector<std::pair<std::string, int64_t>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The size is asked of non-directories only, as the standard library gives no portable
        // size for a directory.
        const int64_t size = entry.is_directory() ? -1 : static_cast<int64_t>(entry.file_size());
        // Paths relative to the root and with forward slashes, so that two listings can be
        // compared entry by entry once sorted.
        entries.emplace_back(fs::relative(entry.path(), root).generic_string(), size);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A copy into its own tree would overwrite files before they are read and
// copy the copies again below them: refused before anything is written,
// whether the destination is there or not yet; a folder above is fine.
TEST_F(CopyTreeTest, ACopyIntoItsOwnTreeIsRefusedBeforeAnythingIsWritten) {
    Make({"S/x.txt", "S/a/x.txt", "S/a/b/y.txt"});
    const fs::path root = testing::StandardPath(temp_.Path());
    // Neither neu nor tiefer exists, yet a destination through them must be seen as inside S.
    // "S\\a\\..\\neu" comes out as S\neu and is refused too.
    const struct {
        const char* destination;
        int result;
    } cases[] = {
        {"S", 1}, {"S\\a", 1},    {"S\\a\\b", 1}, {"S\\neu", 1}, {"S\\a\\neu\\tiefer", 1}, {"S\\a\\..\\neu", 1},
        {"", 0},  {"daneben", 0},
    };
    for (const auto& c : cases) {
        // Taken afresh in each round, because the accepted destinations do write below the same
        // root.
        const auto before = Listing(root);
        const std::string destination = c.destination[0] == '\0' ? temp_.Path() : Path(c.destination);
        EXPECT_EQ(CopyTree(Path("S\\*.*").c_str(), destination.c_str()), c.result) << c.destination;
        if (c.result == 1) {
            EXPECT_EQ(Listing(root), before) << c.destination << ": something was written";
        }
    }
    EXPECT_EQ(testing::SizeOf(temp_ / "x.txt"), 10u) << "a copy into the folder above lands there";
    EXPECT_EQ(testing::SizeOf(temp_ / "a/b/y.txt"), 10u);
    EXPECT_EQ(testing::SizeOf(temp_ / "daneben/a/x.txt"), 10u);
}

// The refusal looks at what a text leads to, not at the text: a link into
// the source is the source.
TEST_F(CopyTreeTest, ALinkIntoTheSourceIsTheSource) {
    Make({"S/x.txt", "S/a/x.txt"});
    std::string reason;
    if (!testing::MakeDirectoryLink(temp_.Path(), "S/a", "zu_a", &reason)) GTEST_SKIP() << reason;
    const auto before = Listing(testing::StandardPath(temp_ / "S"));
    EXPECT_EQ(CopyTree(Path("S\\*.*").c_str(), Path("zu_a").c_str()), 1);
    // neu is not there yet, so the refusal has to come from the link above it: zu_a leads to S/a,
    // which makes this S/a/neu.
    EXPECT_EQ(CopyTree(Path("S\\*.*").c_str(), Path("zu_a\\neu").c_str()), 1);
    EXPECT_EQ(Listing(testing::StandardPath(temp_ / "S")), before);
}

// 4 GiB and 9 bytes: the table's 32-bit size says 9; the copy is whole anyway.
TEST_F(CopyTreeTest, FilesOfFourGibibytesAndMoreCopyWhole) {
    // The 4 is widened before the shift, since 4 << 30 does not fit a 32-bit int. The sum is
    // 4294967296 + 9 = 4294967305.
    const uint64_t size = (uint64_t{4} << 30) + 9;
    temp_.AddFile("q/gross.bin", size);
    EXPECT_EQ(CopyTree(Path("q\\*.bin").c_str(), Path("ziel").c_str()), 0);
    EXPECT_EQ(SizeOf(temp_ / "ziel/gross.bin"), size);
}

}  // namespace
}  // namespace quorva
