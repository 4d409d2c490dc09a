#include "quorva/scan/dir_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"
#include "support/tree_fixture.h"

namespace quorva {
namespace {

using platform::ATTRIBUTE_HIDDEN;
using platform::ATTRIBUTE_SYSTEM;
using testing::Tree;
using testing::Writable;

constexpr uint64_t FIVE_GIB = 5ull << 30;

// The directory text is taken by value, so the scanner may write into it and it stays alive for
// the whole walk. The scanner comes by reference and keeps the filter the test has set. Without
// extensions, files of any kind are accepted.
std::vector<std::string> Files(DirScanner& scanner, std::vector<char> dir, const char* extensions = "") {
    std::vector<std::string> names;
    for (bool more = scanner.FirstFile(dir.data(), extensions); more; more = scanner.NextFile()) {
        names.push_back(scanner.CurrentName());
    }
    return names;
}

// Must step with NextSubdirectory: the other Next calls refuse a search that FirstSubdirectory has
// started.
std::vector<std::string> Subdirectories(DirScanner& scanner, std::vector<char> dir) {
    std::vector<std::string> names;
    for (bool more = scanner.FirstSubdirectory(dir.data()); more; more = scanner.NextSubdirectory()) {
        names.push_back(scanner.CurrentName());
    }
    return names;
}

// The platform decides the order in which a search delivers names, so results with several names
// are sorted before they are compared.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

TEST(ScanEntry, RecordLayout) {
    // Pins the size with its padding, so a new field or a changed alignment that alters the record
    // is noticed here.
    EXPECT_EQ(sizeof(ScanEntry), 1060u);
    DirScanner scanner;
    EXPECT_EQ(scanner.entries.RecordSize(), SCAN_ENTRY_SIZE);
    EXPECT_EQ(scanner.EntryCount(), 0);
}

TEST(DirScanner, FilesAndSubdirectoriesAreSeparate) {
    Tree tree({{"a.txt", 3}, {"b.doc", 4}, {"s/"}});
    DirScanner scanner;
    EXPECT_EQ(Sorted(Files(scanner, tree.Buffer())), Names({"a.txt", "b.doc"}));
    EXPECT_EQ(Subdirectories(scanner, tree.Buffer()), Names({"s"}));
}

TEST(DirScanner, CurrentEntryFields) {
    Tree tree({{"sub/data.bin", 1234}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer("sub");
    ASSERT_TRUE(scanner.FirstFile(dir.data()));
    const std::string directory = tree / "sub";
    EXPECT_STREQ(scanner.CurrentName(), "data.bin");
    EXPECT_EQ(scanner.CurrentDirectory(), directory);
    // The separator before the name is a backslash on all platforms, even though the directory
    // text itself keeps the form it was passed in.
    EXPECT_EQ(scanner.CurrentPath(), directory + "\\data.bin");
    EXPECT_STREQ(scanner.CurrentRelativePath(), "data.bin");
    EXPECT_EQ(scanner.CurrentSize(), 1234u);
    // Below 4 GiB both sizes agree; they part only when the size no longer fits 32 bits.
    EXPECT_EQ(scanner.CurrentFullSize(), 1234u);
    EXPECT_FALSE(scanner.CurrentIsDirectory());
    EXPECT_EQ(scanner.CurrentEntry().level, 0);
    EXPECT_STREQ(scanner.BaseDirectory(), directory.c_str());
    EXPECT_FALSE(scanner.NextFile());
    // The last accepted entry stays.
    EXPECT_STREQ(scanner.CurrentName(), "data.bin");

    std::vector<char> top = tree.Buffer();
    // Starts a search of another kind in another directory with the same scanner, without closing
    // or resetting anything first.
    ASSERT_TRUE(scanner.FirstSubdirectory(top.data()));
    EXPECT_STREQ(scanner.CurrentName(), "sub");
    EXPECT_TRUE(scanner.CurrentIsDirectory());
    EXPECT_EQ(scanner.CurrentSize(), 0u);
    EXPECT_EQ(scanner.CurrentEntry().isDirectory, 1);
}

TEST(DirScanner, ExtensionListOrder) {
    Tree tree({{"a.txt"}, {"b.doc"}, {"c.txt"}, {"d.doc"}, {"e.pdf"}});
    DirScanner scanner;
    const std::vector<std::string> found = Files(scanner, tree.Buffer(), "doc,txt");
    ASSERT_EQ(found.size(), 4u);
    // The slots are searched one after another, so both doc files precede the txt files. Within a
    // slot the order is the platform's, which is why each pair is sorted by itself.
    EXPECT_EQ(Sorted({found[0], found[1]}), Names({"b.doc", "d.doc"}));
    EXPECT_EQ(Sorted({found[2], found[3]}), Names({"a.txt", "c.txt"}));
}

TEST(DirScanner, ExtensionMatchesWithoutRegardToCase) {
    Tree tree({{"A.TXT"}, {"b.Txt"}, {"c.doc"}});
    DirScanner scanner;
    EXPECT_EQ(Sorted(Files(scanner, tree.Buffer(), "txt")), Names({"A.TXT", "b.Txt"}));
}

TEST(DirScanner, NoMatchLeavesNoSearch) {
    Tree tree({{"a.doc"}, {"s/"}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    EXPECT_FALSE(scanner.FirstFile(dir.data(), "txt"));
    EXPECT_TRUE(scanner.DirectoryReachable());
    // Asked twice, because a start without a match leaves no search to step, and being refused
    // once must not change that.
    EXPECT_FALSE(scanner.NextFile());
    EXPECT_FALSE(scanner.NextFile());
}

TEST(DirScanner, EmptySlotFindsNamesWithoutExtension) {
    Tree tree({{"README"}, {"a.txt"}, {"b.doc"}});
    DirScanner scanner;
    // The empty slot takes README but neither a.txt nor b.doc. One match per slot fixes the order,
    // so no sorting is needed.
    EXPECT_EQ(Files(scanner, tree.Buffer(), ",txt"), Names({"README", "a.txt"}));
}

TEST(DirScanner, FileMatchingTwoSlotsComesOncePerSlot) {
    Tree tree({{"a.txt"}});
    DirScanner scanner;
    // The star slot accepts a.txt and the txt slot accepts it again. Nothing removes duplicates,
    // so a caller with overlapping slots has to expect repeats.
    EXPECT_EQ(Files(scanner, tree.Buffer(), "*,txt"), Names({"a.txt", "a.txt"}));
    EXPECT_EQ(Files(scanner, tree.Buffer(), "txt,txt"), Names({"a.txt", "a.txt"}));
}

TEST(DirScanner, ParseExtensionList) {
    struct Case {
        const char* list;
        bool fits;
        std::vector<std::string> slots;
    };
    const std::string nine = "abcdefghi";
    // A comma ends a slot and text after the last comma adds one more, so ",,," gives three empty
    // slots and "txt," just one. An empty list becomes a single star, and blanks are kept as part
    // of the extension. Nine characters fit; one longer slot refuses the whole list and leaves no
    // slots, not even the txt before it.
    const Case cases[] = {
        {"txt,doc", true, {"txt", "doc"}}, {"txt,", true, {"txt"}},   {",txt", true, {"", "txt"}},
        {",,,", true, {"", "", ""}},       {"", true, {"*"}},         {" a.b,c ", true, {" a.b", "c "}},
        {"abcdefghi", true, {nine}},       {"abcdefghij", false, {}}, {"txt,abcdefghijk,doc", false, {}},
    };
    for (const Case& c : cases) {
        DirScanner scanner;
        EXPECT_EQ(scanner.ParseExtensionList(c.list), c.fits) << c.list;
        std::vector<std::string> slots;
        for (int i = 0; i < scanner.ExtensionCount(); ++i) slots.push_back(scanner.ExtensionSlot(i));
        EXPECT_EQ(slots, c.slots) << c.list;
    }
}

TEST(DirScanner, ExtensionListOfHundredFitsAndNoMore) {
    std::string list;
    // Joins the numbers 0 to 99 with commas and no comma at the end, so slot 99 holds the text 99.
    for (int i = 0; i < 100; ++i) list += (i == 0 ? "" : ",") + std::to_string(i);
    DirScanner scanner;
    EXPECT_TRUE(scanner.ParseExtensionList(list.c_str()));
    EXPECT_EQ(scanner.ExtensionCount(), 100);
    EXPECT_STREQ(scanner.ExtensionSlot(99), "99");
    // This comma merely ends the hundredth slot. In the next two lists a text or a second comma
    // behind it makes a slot 101, which no longer fits.
    EXPECT_TRUE(scanner.ParseExtensionList((list + ",").c_str()));
    EXPECT_FALSE(scanner.ParseExtensionList((list + ",x").c_str()));
    EXPECT_FALSE(scanner.ParseExtensionList((list + ",,").c_str()));
}

TEST(DirScanner, ListThatDoesNotFitFindsNothing) {
    // The file has exactly the extension asked for below, so finding nothing shows that the list
    // was refused and not merely unmatched.
    Tree tree({{"a.abcdefghij"}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    EXPECT_FALSE(scanner.FirstFile(dir.data(), "abcdefghij"));
    EXPECT_FALSE(scanner.NextFile());
}

TEST(DirScanner, SkipHiddenFilesAndSubdirectories) {
    // The hidden entries carry both the dot and the attribute, so they are hidden by either
    // platform's rule. That is why the check below may insist on it instead of skipping the test.
    Tree tree({{".hidden.txt", 1, ATTRIBUTE_HIDDEN}, {"plain.txt", 1}, {".hiddendir/", 0, ATTRIBUTE_HIDDEN}, {"dir/"}});
    ASSERT_TRUE(tree.Keeps(".hidden.txt", ATTRIBUTE_HIDDEN));
    DirScanner scanner;
    EXPECT_EQ(Sorted(Files(scanner, tree.Buffer())), Names({".hidden.txt", "plain.txt"}));
    scanner.filterFlags = SKIP_HIDDEN;
    EXPECT_EQ(Files(scanner, tree.Buffer()), Names({"plain.txt"}));
    EXPECT_EQ(Subdirectories(scanner, tree.Buffer()), Names({"dir"}));
}

TEST(DirScanner, SkipSystemEntries) {
    Tree tree({{"sys.bin", 1, ATTRIBUTE_SYSTEM}, {"plain.bin", 1}, {"sysdir/", 0, ATTRIBUTE_SYSTEM}, {"dir/"}});
    // Without the attribute on disk SKIP_SYSTEM has nothing to filter, and the expectations below
    // would fail for no fault of the scanner.
    if (!tree.Keeps("sys.bin", ATTRIBUTE_SYSTEM)) GTEST_SKIP() << "this platform keeps no system attribute";
    DirScanner scanner;
    scanner.filterFlags = SKIP_SYSTEM;
    EXPECT_EQ(Files(scanner, tree.Buffer()), Names({"plain.bin"}));
    EXPECT_EQ(Subdirectories(scanner, tree.Buffer()), Names({"dir"}));
    // The filter is read anew by later searches, so clearing it on the same scanner brings sysdir
    // back.
    scanner.filterFlags = 0;
    EXPECT_EQ(Sorted(Subdirectories(scanner, tree.Buffer())), Names({"dir", "sysdir"}));
}

TEST(DirScanner, SkipDotNamesAppliesToFilesOnly) {
    Tree tree({{".profil", 5}, {"a.txt", 5}, {".git/"}});
    DirScanner scanner;
    scanner.filterFlags = SKIP_DOT_NAMES;
    EXPECT_EQ(Files(scanner, tree.Buffer()), Names({"a.txt"}));
    EXPECT_EQ(Subdirectories(scanner, tree.Buffer()), Names({".git"}));
}

TEST(DirScanner, SkipEmptyFilesAppliesToFilesOnly) {
    Tree tree({{"empty.txt", 0}, {"full.txt", 1}, {"emptydir/"}});
    DirScanner scanner;
    EXPECT_EQ(Sorted(Files(scanner, tree.Buffer())), Names({"empty.txt", "full.txt"}));
    scanner.filterFlags = SKIP_EMPTY_FILES;
    EXPECT_EQ(Files(scanner, tree.Buffer()), Names({"full.txt"}));
    EXPECT_EQ(Subdirectories(scanner, tree.Buffer()), Names({"emptydir"}));
}

TEST(DirScanner, EmptyDirectory) {
    Tree tree({{"empty/"}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer("empty");
    EXPECT_FALSE(scanner.FirstFile(dir.data()));
    EXPECT_TRUE(scanner.DirectoryReachable());
    // The directory's own "." and ".." do not count as subdirectories; otherwise no directory
    // would ever appear empty.
    EXPECT_FALSE(scanner.FirstSubdirectory(dir.data()));
    EXPECT_FALSE(scanner.FirstEntry(dir.data()));
    EXPECT_TRUE(scanner.DirectoryReachable());
}

TEST(DirScanner, MissingDirectoryOrFileIsNotReachable) {
    Tree tree({{"file.txt", 3}});
    // A regular file given as the directory is treated like a missing one, not like a directory
    // without entries.
    for (const std::string relative : {"missing", "file.txt", "missing/deeper"}) {
        DirScanner scanner;
        std::vector<char> dir = tree.Buffer(relative);
        EXPECT_FALSE(scanner.FirstFile(dir.data())) << relative;
        EXPECT_FALSE(scanner.DirectoryReachable()) << relative;
        EXPECT_FALSE(scanner.FirstEntry(dir.data())) << relative;
        EXPECT_FALSE(scanner.FirstSubdirectory(dir.data())) << relative;
    }
}

TEST(DirScanner, EntryCursorGivesBothKindsOnce) {
    Tree tree({{"a.txt", 1}, {".dot", 2}, {"s/"}, {".t/"}, {"s/inner.txt", 7}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    std::set<std::string> files;
    std::set<std::string> directories;
    for (bool more = scanner.FirstEntry(dir.data()); more; more = scanner.NextEntry()) {
        auto& kind = scanner.CurrentIsDirectory() ? directories : files;
        // The insert reports false for a name already seen, so an entry delivered twice fails here
        // although the set itself would hide it.
        EXPECT_TRUE(kind.insert(scanner.CurrentName()).second) << "twice: " << scanner.CurrentName();
    }
    // inner.txt is absent because the cursor stays in the one directory and does not descend into
    // s.
    EXPECT_EQ(files, (std::set<std::string>{"a.txt", ".dot"}));
    EXPECT_EQ(directories, (std::set<std::string>{"s", ".t"}));

    scanner.filterFlags = SKIP_DOT_NAMES;
    files.clear();
    directories.clear();
    for (bool more = scanner.FirstEntry(dir.data()); more; more = scanner.NextEntry()) {
        (scanner.CurrentIsDirectory() ? directories : files).insert(scanner.CurrentName());
    }
    // The dot filter removes the file .dot but leaves the directory .t, also when both kinds come
    // from one search.
    EXPECT_EQ(files, (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(directories, (std::set<std::string>{"s", ".t"}));
}

TEST(DirScanner, BareDriveIsCompletedToItsRoot) {
    DirScanner scanner;
    std::vector<char> drive = Writable("C:");
    ASSERT_TRUE(scanner.FirstSubdirectory(drive.data()));
    // The scanner appends the backslash in the caller's own buffer, so a buffer holding a bare
    // drive needs room for one more character.
    EXPECT_STREQ(drive.data(), "C:\\");
    // The completed base already ends in a backslash and joining adds another, so the path holds
    // two in a row. The relative path has to skip both.
    EXPECT_EQ(std::string(scanner.CurrentPath()), std::string("C:\\\\") + scanner.CurrentName());
    EXPECT_STREQ(scanner.CurrentRelativePath(), scanner.CurrentName());
    // Only the exact drive form is completed.
    std::vector<char> longer = Writable("C:\\");
    // The result is ignored, since only the text matters here: it must not gain a second
    // backslash.
    scanner.FirstSubdirectory(longer.data());
    EXPECT_STREQ(longer.data(), "C:\\");
}

TEST(DirScanner, EmptyDirectoryTextIsTheWorkingDirectory) {
    Tree tree({{"here.txt", 9}, {"sub/"}});
    testing::InDirectory inside(tree.Path());
    ASSERT_TRUE(inside.Ok());
    DirScanner scanner;
    std::vector<char> dir = Writable("");
    ASSERT_TRUE(scanner.FirstFile(dir.data()));
    EXPECT_STREQ(scanner.CurrentName(), "here.txt");
    // No separator is put before the name, because the path would then start at the root instead
    // of the working directory.
    EXPECT_STREQ(scanner.CurrentPath(), "here.txt");
    EXPECT_STREQ(scanner.CurrentRelativePath(), "here.txt");
    EXPECT_STREQ(scanner.CurrentDirectory(), "");
    EXPECT_EQ(Subdirectories(scanner, Writable("")), Names({"sub"}));
}

TEST(DirScanner, FileBeyondFourGiBKeepsLowBitsAndWholeSize) {
    Tree tree({{"big.bin", FIVE_GIB}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    ASSERT_TRUE(scanner.FirstFile(dir.data()));
    // 5 GiB is 2^32 + 2^30, so the low 32 bits leave 2^30, which is 1073741824. Code that adds up
    // or compares large files needs CurrentFullSize.
    EXPECT_EQ(scanner.CurrentSize(), 1073741824u);
    EXPECT_EQ(scanner.CurrentFullSize(), FIVE_GIB);
    ASSERT_TRUE(scanner.FirstEntry(dir.data()));
    EXPECT_EQ(scanner.CurrentFullSize(), FIVE_GIB);
}

TEST(DirScanner, OverLongDirectoryIsRefused) {
    Tree tree({{"a.txt"}});
    // Path, separator and filler add up to exactly SCAN_DIRECTORY_LIMIT, the longest text
    // accepted; one more character below is refused.
    const std::string exact = tree.Path() + "\\" + std::string(SCAN_DIRECTORY_LIMIT - tree.Path().size() - 1, 'x');
    ASSERT_EQ(exact.size(), static_cast<size_t>(SCAN_DIRECTORY_LIMIT));
    DirScanner scanner;
    std::vector<char> fits = Writable(exact);
    scanner.FirstFile(fits.data());  // missing, but searched
    // The base directory is taken over even though the search finds nothing there.
    EXPECT_STREQ(scanner.BaseDirectory(), exact.c_str());
    std::vector<char> tooLong = Writable(exact + "y");
    EXPECT_FALSE(scanner.FirstFile(tooLong.data()));
    EXPECT_FALSE(scanner.FirstSubdirectory(tooLong.data()));
    EXPECT_FALSE(scanner.FirstEntry(tooLong.data()));
    EXPECT_FALSE(scanner.DirectoryReachable());
    // A refused text leaves the earlier base untouched, so the length has to be checked before
    // anything is copied.
    EXPECT_STREQ(scanner.BaseDirectory(), exact.c_str());
    std::vector<char> huge = Writable(std::string(5000, 'z'));
    EXPECT_FALSE(scanner.FirstFile(huge.data()));
}

TEST(DirScanner, CloseSearchEndsTheCursor) {
    // Two of each kind, so a Next call would still have something to deliver if the search were
    // not closed or were stepped by the wrong call.
    Tree tree({{"a.txt"}, {"b.txt"}, {"s/"}, {"t/"}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    ASSERT_TRUE(scanner.FirstFile(dir.data()));
    EXPECT_EQ(scanner.CloseSearch(), 0);
    EXPECT_FALSE(scanner.NextFile());
    // Closing again with no search open also gives 0, so callers need not keep track of whether
    // one is running.
    EXPECT_EQ(scanner.CloseSearch(), 0);
    // A Next call of the other kind does not step a search it did not start.
    ASSERT_TRUE(scanner.FirstSubdirectory(dir.data()));
    EXPECT_FALSE(scanner.NextFile());
    EXPECT_FALSE(scanner.NextEntry());
}

TEST(DirScanner, ResetKeepsBaseAndSlots) {
    Tree tree({{"a.txt"}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    ASSERT_TRUE(scanner.FirstFile(dir.data(), "txt,doc"));
    // These fields are moved away from their reset values; otherwise the checks after Reset would
    // pass without it doing anything.
    scanner.filterFlags = SKIP_HIDDEN | SKIP_EMPTY_FILES;
    scanner.sortOrder = 1;
    scanner.filesFirst = true;
    scanner.reservedCount = 7;
    scanner.totalSize = 12.5;
    ScanEntry record = {};
    std::strcpy(record.name, "x");
    ASSERT_TRUE(scanner.entries.Append(&record));
    scanner.Reset();
    EXPECT_EQ(scanner.filterFlags, 0u);
    EXPECT_EQ(scanner.sortOrder, SORT_AS_FOUND);
    EXPECT_FALSE(scanner.filesFirst);
    EXPECT_EQ(scanner.reservedCount, 0);
    EXPECT_EQ(scanner.totalSize, 0.0);
    EXPECT_EQ(scanner.EntryCount(), 0);
    // The emptied list keeps its record size and can take new entries at once.
    EXPECT_EQ(scanner.entries.RecordSize(), SCAN_ENTRY_SIZE);
    EXPECT_STREQ(scanner.BaseDirectory(), tree.Path().c_str());
    EXPECT_EQ(scanner.ExtensionCount(), 2);
    EXPECT_STREQ(scanner.ExtensionSlot(1), "doc");
    EXPECT_FALSE(scanner.NextFile());
}

TEST(DirScanner, StoredEntries) {
    DirScanner scanner;
    std::vector<char> base = Writable("C:\\Daten");
    // Called only to set the base directory, which EntryRelativePath needs below; the directory
    // need not exist or hold a match.
    scanner.FirstFile(base.data(), "zzz");
    // Zeroing ends the text fields that are not filled and leaves level and isDirectory at 0.
    ScanEntry record = {};
    std::strcpy(record.name, "a.txt");
    std::strcpy(record.directory, "C:\\Daten\\sub");
    std::strcpy(record.path, "C:\\Daten\\sub\\a.txt");
    record.size = 77;
    record.modified = DateTime{{2007, 12, 24}, {18, 30, 5, 0}};
    ASSERT_TRUE(scanner.entries.Append(&record));
    EXPECT_EQ(scanner.EntryCount(), 1);
    EXPECT_STREQ(scanner.EntryName(0), "a.txt");
    EXPECT_STREQ(scanner.EntryDirectory(0), "C:\\Daten\\sub");
    EXPECT_STREQ(scanner.EntryPath(0), "C:\\Daten\\sub\\a.txt");
    // The base C:\Daten has 8 characters; with the separator after it 9 are dropped, leaving
    // sub\a.txt.
    EXPECT_STREQ(scanner.EntryRelativePath(0), "sub\\a.txt");
    EXPECT_EQ(scanner.EntrySize(0), 77u);
    EXPECT_EQ(scanner.EntryModified(0).datePart.year, 2007);
    EXPECT_EQ(scanner.EntryModified(0).timePart.second, 5);
    // With one entry stored only index 0 is valid. Below, just past and far past the list, texts
    // come back empty instead of null, and the size is 0.
    for (int bad : {-1, 1, 1000}) {
        EXPECT_STREQ(scanner.EntryName(bad), "") << bad;
        EXPECT_STREQ(scanner.EntryRelativePath(bad), "") << bad;
        EXPECT_EQ(scanner.EntrySize(bad), 0u) << bad;
    }
}

TEST(DirScanner, RelativePathNeverReadsPastAShortPath) {
    DirScanner scanner;
    std::vector<char> base = Writable("C:\\a\\very\\long\\base\\directory");
    scanner.FirstFile(base.data(), "none");
    ScanEntry record = {};
    // The path has 4 characters and the base 29, so cutting off the base's length would start
    // reading far behind the end of the text.
    std::strcpy(record.path, "C:\\x");
    ASSERT_TRUE(scanner.entries.Append(&record));
    EXPECT_STREQ(scanner.EntryRelativePath(0), "");
}

TEST(DirScanner, ModifiedIsTheLastWriteInLocalTime) {
    Tree tree({{"f.txt", 1}, {"d/"}});
    const int64_t moment = 1198517405;  // a fixed moment in December 2007
    // The platform keeps UTC.
    const platform::FileTime utc = platform::FileTimeFromUnixSeconds(moment);
    ASSERT_EQ(platform::Os().setFileTimes((tree / "f.txt").c_str(), nullptr, nullptr, &utc), platform::OS_OK);
    DateTime expected;
    DateTimeFromTimeT(&expected, moment);

    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    ASSERT_TRUE(scanner.FirstFile(dir.data()));
    const DateTime modified = scanner.CurrentModified();
    EXPECT_EQ(std::memcmp(&modified, &expected, sizeof(DateTime)), 0)
        << modified.datePart.year << "-" << int(modified.datePart.month) << "-" << int(modified.datePart.day) << " "
        << int(modified.timePart.hour) << ":" << int(modified.timePart.minute);
    EXPECT_EQ(std::memcmp(&scanner.CurrentEntry().modified, &expected, sizeof(DateTime)), 0);

    // A subdirectory's time is read when asked for.
    ASSERT_TRUE(scanner.FirstSubdirectory(dir.data()));
    EXPECT_GE(scanner.CurrentModified().datePart.year, 2020);
}

}  // namespace
}  // namespace quorva
