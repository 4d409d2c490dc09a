#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/remove_empty_tree.h"
#include "support/tree_fixture.h"
#include "support/name_tokens.h"
#include "support/scoped_system_calls.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::StandardPath;
using testing::TempDir;
using testing::Tree;
using testing::Writable;

// "name@level" for each entry, directories marked with a trailing slash.
std::vector<std::string> Walked(const DirScanner& scanner) {
    std::vector<std::string> walked;
    for (int i = 0; i < scanner.EntryCount(); ++i) {
        // Levels count from the walked directory: its own entries are at 0, so a file in A reads
        // "a1@1".
        walked.push_back(std::string(scanner.EntryName(i)) + (scanner.EntryIsDirectory(i) ? "/" : "") + "@" +
                         std::to_string(scanner.EntryLevel(i)));
    }
    return walked;
}

bool Exists(const std::string& path) { return fs::exists(StandardPath(path)); }

// The subdirectory names of dir in the order of the platform's search.
std::vector<std::string> SearchOrder(const std::string& dir) {
    DirScanner cursor;
    std::vector<char> text = Writable(dir);
    std::vector<std::string> names;
    for (bool more = cursor.FirstSubdirectory(text.data()); more; more = cursor.NextSubdirectory()) {
        names.push_back(cursor.CurrentName());
    }
    return names;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(TreeWalks, WalkOrderTableWithLevels) {
    Tree tree({{"f1", 1}, {"f2", 2}, {"A/a1", 4}, {"B/"}});
    const std::vector<std::string> order = SearchOrder(tree.Path());
    ASSERT_EQ(order.size(), 2u);
    // What each subdirectory contributes to ListTree, in its own order.
    auto subtree = [](const std::string& name) {
        return name == "A" ? std::vector<std::string>{"A/@0", "a1@1"} : std::vector<std::string>{"B/@0"};
    };
    // Neither directory holds another one, so filesFirst makes no difference to this list.
    const std::vector<std::string> directories = {order[0] + "/@0", order[1] + "/@0"};
    for (bool filesFirst : {true, false}) {
        DirScanner files;
        files.filesFirst = filesFirst;
        files.sortOrder = SORT_BY_NAME;
        std::vector<char> dir = tree.Buffer();
        ASSERT_EQ(files.ListFilesInTree(dir.data()), 3);
        // With filesFirst the walked directory's files come before those below it; without it the
        // content of A comes first.
        EXPECT_EQ(Walked(files), filesFirst ? Concat({{"f1@0", "f2@0", "a1@1"}}) : Concat({{"a1@1", "f1@0", "f2@0"}}));
        EXPECT_EQ(files.totalSize, 7.0);
        EXPECT_STREQ(files.BaseDirectory(), tree.Path().c_str());
        // The file in A is the last of three entries or the first, depending on filesFirst. Its
        // relative path is joined with a backslash, although the tree was described with "/".
        EXPECT_EQ(files.EntryRelativePath(filesFirst ? 2 : 0), std::string("A\\a1"));

        DirScanner folders;
        folders.filesFirst = filesFirst;
        ASSERT_EQ(folders.ListDirectoriesInTree(dir.data()), 2);
        EXPECT_EQ(Walked(folders), directories);

        DirScanner both;
        both.filesFirst = filesFirst;
        both.sortOrder = SORT_BY_NAME;
        ASSERT_EQ(both.ListTree(dir.data()), 5);
        // Sorting by name is expected to order files only; the subtrees stay in search order, each
        // as one block with its directory at the head.
        const std::vector<std::string> subtrees = Concat({subtree(order[0]), subtree(order[1])});
        EXPECT_EQ(Walked(both),
                  filesFirst ? Concat({{"f1@0", "f2@0"}, subtrees}) : Concat({subtrees, {"f1@0", "f2@0"}}))
            << "filesFirst " << filesFirst;
    }
}

TEST(TreeWalks, DeeperDirectoriesBeforeOrAfterTheirParents) {
    // A single chain has just one possible search order, so the expected lists can be written out.
    Tree tree({{"P/Q/R/"}});
    for (bool filesFirst : {false, true}) {
        DirScanner scanner;
        scanner.filesFirst = filesFirst;
        std::vector<char> dir = tree.Buffer();
        ASSERT_EQ(scanner.ListDirectoriesInTree(dir.data()), 3);
        // For directories filesFirst means children before parents: R at level 2 comes first and P
        // at level 0 last.
        const std::vector<std::string> expected = filesFirst ? std::vector<std::string>{"R/@2", "Q/@1", "P/@0"}
                                                             : std::vector<std::string>{"P/@0", "Q/@1", "R/@2"};
        EXPECT_EQ(Walked(scanner), expected);
    }
}

TEST(TreeWalks, HiddenDirectoriesAreWalkedTheirHiddenFilesFiltered) {
    Tree tree({{"h/"}, {"h/shown.txt", 1}, {"h/.secret", 1, platform::ATTRIBUTE_HIDDEN}, {"plain.txt", 1}});
    const std::string hidden = tree.Keeps("h/.secret", platform::ATTRIBUTE_HIDDEN) ? "h" : "";
    (void)platform::Os().setAttributes((tree / "h").c_str(), platform::ATTRIBUTE_HIDDEN);
    DirScanner scanner;
    scanner.filterFlags = SKIP_HIDDEN;
    scanner.sortOrder = SORT_BY_NAME;
    std::vector<char> dir = tree.Buffer();
    scanner.ListTree(dir.data());
    if (hidden.empty()) GTEST_SKIP() << "no hidden attribute here";
    EXPECT_EQ(Walked(scanner), (std::vector<std::string>{"h/@0", "shown.txt@1", "plain.txt@0"}));
}

// Entering one directory deletes another one that the walk has already
// read but not yet entered, as another process might.
std::string vanishing;
std::string trigger;
platform::OsResult (*realOpenChild)(platform::DirectoryHandle, platform::NameToken,
                                    platform::DirectoryHandle*) = nullptr;
platform::OsResult OpenChildThatDeletes(platform::DirectoryHandle parent, platform::NameToken name,
                                        platform::DirectoryHandle* opened) {
    if (!vanishing.empty() && testing::TokenIs(name, trigger)) {
        fs::remove_all(StandardPath(vanishing));
        vanishing.clear();
    }
    return realOpenChild(parent, name, opened);
}

TEST(TreeWalks, DirectoryVanishingMidWalk) {
    Tree tree({{"A/a.txt", 1}, {"B/b.txt", 2}, {"B/deep/c.txt", 3}, {"top.txt", 4}});
    const std::vector<std::string> order = SearchOrder(tree.Path());
    ASSERT_EQ(order.size(), 2u);
    testing::ScopedSystemCalls os;
    // The real entry must be stored before it is replaced, as the wrapper passes every call on to
    // it.
    realOpenChild = os->openChildDirectory;
    os->openChildDirectory = OpenChildThatDeletes;
    // Whichever comes first deletes the other.
    trigger = order[0];
    vanishing = tree / order[1];
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    const int n = scanner.ListFilesInTree(dir.data());
    // If A comes first, B is gone and a.txt and top.txt remain: 2 files, 1 + 4 = 5 bytes. If B
    // comes first, A is gone and b.txt, c.txt and top.txt remain: 3 files, 2 + 3 + 4 = 9 bytes.
    const bool aFirst = order[0] == "A";
    EXPECT_EQ(n, aFirst ? 2 : 3);
    EXPECT_EQ(scanner.totalSize, aFirst ? 5.0 : 9.0);
}

TEST(TreeWalks, UnreadableSubdirectoryIsSkipped) {
    Tree tree({{"open/a.txt", 1}, {"closed/b.txt", 2}, {"c.txt", 4}});
    std::error_code error;
    fs::permissions(StandardPath(tree / "closed"), fs::perms::none, error);
    if (error) GTEST_SKIP() << "cannot take permissions away: " << error.message();
    // Taking the permissions away may succeed without effect, as for root, so a listing shows
    // whether this user is really refused. The walks are checked only if so.
    DirScanner probe;
    std::vector<char> closed = tree.Buffer("closed");
    const bool readable = probe.ListFiles(closed.data()) > 0;
    if (!readable) {
        DirScanner scanner;
        std::vector<char> dir = tree.Buffer();
        EXPECT_EQ(scanner.ListFilesInTree(dir.data()), 2);
        DirScanner counter;
        EXPECT_EQ(counter.CountFilesInTree(dir.data()), 2);
        DirScanner clearer;
        // The two files that can be reached are deleted, and open goes with its file, while closed
        // stays out of reach.
        EXPECT_EQ(clearer.ClearTree(dir.data()), 2);
        EXPECT_FALSE(Exists(tree / "c.txt"));
        EXPECT_FALSE(Exists(tree / "open"));
    }
    // Given back before the skip and the last check: b.txt cannot be seen in a closed directory,
    // nor could the temporary folder be cleaned up.
    fs::permissions(StandardPath(tree / "closed"), fs::perms::owner_all, error);
    if (readable) GTEST_SKIP() << "this user reads the directory anyway (root or no permissions here)";
    EXPECT_TRUE(Exists(tree / "closed/b.txt"));
}

TEST(TreeCounts, FilesDirectoriesAndSizes) {
    Tree tree({{"a.TXT", 10}, {"b.txt", 20}, {"c.doc", 300}, {"d", 4000}, {"s/e.txt", 50000}, {"s/t/"}, {"u/"}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    // Only s and u are counted; s/t lies one level deeper.
    EXPECT_EQ(scanner.CountDirectories(dir.data()), 2);
    struct Case {
        const char* list;
        int count;
        double size;
    };
    // "*" takes all four files: 10 + 20 + 300 + 4000 = 4330. Letter case does not matter, so
    // "TXT,DOC" finds 10 + 20 + 300. An extension named twice counts its files twice, 2 * 30 = 60,
    // and the empty item in ",doc" stands for files without an extension: 4000 + 300.
    for (const Case& c : {Case{"*", 4, 4330}, Case{"TXT,DOC", 3, 330}, Case{"txt,txt", 4, 60}, Case{",doc", 2, 4300}}) {
        DirScanner counter;
        EXPECT_EQ(counter.CountFiles(dir.data(), c.list), c.count) << c.list;
        EXPECT_EQ(counter.totalSize, c.size) << c.list;
    }
    // Counting never clears: twice gives twice the sum, the fast and the
    // per-extension way alike.
    for (const char* list : {"*", "txt,doc,"}) {
        DirScanner counter;
        const int once = counter.CountFilesInTree(dir.data(), list);
        const double sum = counter.totalSize;
        // The return value covers one call only, whereas totalSize goes on adding up over both.
        EXPECT_EQ(counter.CountFilesInTree(dir.data(), list), once) << list;
        EXPECT_EQ(counter.totalSize, 2 * sum) << list;
    }
    DirScanner all;
    EXPECT_EQ(all.CountFilesInTree(dir.data()), 5);
    // The 4330 bytes at the top and the 50000 of s/e.txt.
    EXPECT_EQ(all.totalSize, 54330.0);
    DirScanner some;
    EXPECT_EQ(some.CountFilesInTree(dir.data(), "txt"), 3);
    EXPECT_EQ(some.totalSize, 50030.0);
}

TEST(ClearTree, EveryFileAndTheRoot) {
    Tree tree({{"t/x.txt", 1}, {"t/ro.txt", 2, platform::ATTRIBUTE_READONLY}, {"t/s/y.doc", 3}, {"t/e/f/"}});
    for (bool removeRoot : {false, true}) {
        if (removeRoot) {
            // The first pass leaves t in place but empty, so the second fills it again and expects
            // just this one file in its count.
            tree.AddFile("t/again.txt", 1);
            tree.AddDirectory("t/empty");
        }
        DirScanner scanner;
        // Set to something other than the default, so that the check at the end of the pass can
        // tell a reset from a value never touched.
        scanner.sortOrder = SORT_BY_SIZE;
        std::vector<char> dir = tree.Buffer("t");
        // The result counts files, not directories: x.txt, ro.txt and y.doc in the first pass, the
        // read-only one included.
        EXPECT_EQ(scanner.ClearTree(dir.data(), removeRoot), removeRoot ? 1 : 3);
        EXPECT_EQ(Exists(tree / "t"), !removeRoot);
        if (!removeRoot) {
            EXPECT_TRUE(fs::is_empty(StandardPath(tree / "t")));
        }
        // The scanner is back at its defaults.
        EXPECT_EQ(scanner.sortOrder, SORT_AS_FOUND);
        EXPECT_EQ(scanner.EntryCount(), 0);
    }
}

TEST(ClearTree, ExtensionListKeepsOtherFilesAndTheirDirectories) {
    Tree tree({{"a.tmp", 1}, {"keep.txt", 1}, {"s/b.tmp", 1}, {"s/c.txt", 1}, {"s/empty/"}, {"t/d.tmp", 1}});
    DirScanner scanner;
    std::vector<char> dir = tree.Buffer();
    // The three .tmp files, one each in the top directory, s and t.
    EXPECT_EQ(scanner.ClearTree(dir.data(), "tmp"), 3);
    EXPECT_FALSE(Exists(tree / "a.tmp"));
    EXPECT_FALSE(Exists(tree / "s/b.tmp"));
    EXPECT_TRUE(Exists(tree / "keep.txt"));
    EXPECT_TRUE(Exists(tree / "s/c.txt"));
    // Directories without files go too, whether the clear emptied them, like t, or found them
    // empty, like this one. Their parent s stays because of c.txt, and the root because its
    // removal was not asked for.
    EXPECT_FALSE(Exists(tree / "s/empty"));
    EXPECT_FALSE(Exists(tree / "t"));
    EXPECT_TRUE(Exists(tree.Path()));
}

TEST(ClearTree, MissingDirectoryAndTreeWithoutFiles) {
    TempDir base;
    DirScanner scanner;
    std::vector<char> missing = Writable(base / "missing");
    EXPECT_EQ(scanner.ClearTree(missing.data(), true), 0);
    base.AddDirectory("bare/x/y");
    std::vector<char> bare = Writable(base / "bare");
    // No file was deleted, hence 0, yet the directories are gone; a result of 0 does not mean that
    // nothing changed.
    EXPECT_EQ(scanner.ClearTree(bare.data(), true), 0);
    EXPECT_FALSE(Exists(base / "bare"));
}

// Deletion calls that only count: a guard that failed could then still
// delete nothing.
struct NoDeletion {
    static int calls;
    static platform::OsResult RemoveFile(const char*) { return ++calls, platform::OsCode::FAILED; }
    static platform::OsResult RemoveDirectory(const char*) { return ++calls, platform::OsCode::FAILED; }
    static platform::OsResult SetAttributes(const char*, uint32_t) { return ++calls, platform::OsCode::REFUSED; }
    explicit NoDeletion(testing::ScopedSystemCalls& os) {
        calls = 0;
        os->removeFile = RemoveFile;
        os->deleteDirectory = RemoveDirectory;
        os->setAttributes = SetAttributes;
    }
};
int NoDeletion::calls = 0;

TEST(ClearTree, DriveRootsAreNeverCleared) {
    testing::ScopedSystemCalls os;
    NoDeletion guard(os);
    struct Case {
        const char* text;
        int result;
    };
    for (const Case& c : {Case{"C:", 0}, Case{"C:\\", 0}}) {
        DirScanner scanner;
        std::vector<char> dir = Writable(c.text);
        EXPECT_EQ(scanner.ClearTree(dir.data(), true), c.result) << c.text;
        // The drive text is completed in the caller's own buffer, "C:" to "C:\", which is why it
        // comes from Writable with its spare bytes.
        EXPECT_STREQ(dir.data(), "C:\\");
    }
    EXPECT_EQ(NoDeletion::calls, 0);
}

TEST(ClearTree, VolumeRootGuardRefusesWithOne) {
    Tree tree({{"data/a.txt", 1}});
    testing::ScopedSystemCalls os;
    NoDeletion guard(os);
    // Static, because a lambda without captures can still use it, and only such a lambda converts
    // to a plain function pointer.
    static std::string root;
    root = tree / "data";
    os->isVolumeRoot = [](const char* path) { return std::string(path) == root; };
    DirScanner scanner;
    std::vector<char> dir = Writable(root);
    // Here 1 is the refusal and not a number of files: no deletion call was made and a.txt is
    // still there. The drive roots in the test before give 0 instead.
    EXPECT_EQ(scanner.ClearTree(dir.data(), true), 1);
    EXPECT_EQ(NoDeletion::calls, 0);
    EXPECT_TRUE(Exists(tree / "data/a.txt"));
}

TEST(CopyFilesInTree, IntoMissingAndIntoWorkingDirectory) {
    Tree source({{"a.txt", 3}, {"s/b.doc", 5}, {"s/t/c.txt", 7}, {"empty/"}});
    // Fifty hours back, so that a copy stamped with the current time could not pass for one that
    // kept the file's time.
    const auto stamp = fs::last_write_time(StandardPath(source / "s/t/c.txt")) - std::chrono::hours(50);
    fs::last_write_time(StandardPath(source / "s/t/c.txt"), stamp);
    TempDir target;
    {
        DirScanner scanner;
        std::vector<char> src = source.Buffer();
        // Neither new nor deep exists yet; the copy has to make both.
        std::vector<char> dst = Writable(target / "new\\deep");
        EXPECT_EQ(scanner.CopyFilesInTree(src.data(), dst.data()), 0);
        EXPECT_EQ(fs::file_size(StandardPath(target / "new/deep/s/t/c.txt")), 7u);
        EXPECT_EQ(fs::file_size(StandardPath(target / "new/deep/a.txt")), 3u);
        // To the file time's resolution (100 ns on the library's home platform).
        const auto kept = fs::last_write_time(StandardPath(target / "new/deep/s/t/c.txt"));
        // The difference is taken from the later time to the earlier, since rounding may go either
        // way.
        EXPECT_LT(kept > stamp ? kept - stamp : stamp - kept, std::chrono::microseconds(1));
        // Directories are made for the files they receive, so an empty one does not appear in the
        // target.
        EXPECT_FALSE(Exists(target / "new/deep/empty"));
    }
    {
        // Ends with this block, so that target is no longer the working directory when its folder
        // is removed.
        testing::InDirectory inside(target.Path());
        ASSERT_TRUE(inside.Ok());
        DirScanner scanner;
        std::vector<char> src = source.Buffer();
        char dst[4] = "";
        EXPECT_EQ(scanner.CopyFilesInTree(src.data(), dst, "doc"), 0);
    }
    EXPECT_TRUE(Exists(target / "s/b.doc"));
    EXPECT_FALSE(Exists(target / "a.txt"));
    DirScanner scanner;
    std::vector<char> missing = Writable(target / "nothing");
    std::vector<char> dst = Writable(target / "out");
    // A missing source gives 1 and leaves no destination behind.
    EXPECT_EQ(scanner.CopyFilesInTree(missing.data(), dst.data()), 1);
    EXPECT_FALSE(Exists(target / "out"));
    // A destination below a file cannot be made: nothing is copied, no harm.
    std::vector<char> src = source.Buffer();
    std::vector<char> blocked = Writable(source / "a.txt\\below");
    // A destination that cannot be made gives 0, the same as a full copy, so the result alone does
    // not tell whether files arrived. The file in the way must keep its 3 bytes.
    EXPECT_EQ(scanner.CopyFilesInTree(src.data(), blocked.data()), 0);
    EXPECT_EQ(fs::file_size(StandardPath(source / "a.txt")), 3u);
}

TEST(RemoveEmptyTree, RemovesOnlyWhatHoldsNoFile) {
    Tree tree({{"r/a/b/"}, {"r/c/d/file.txt", 1}, {"r/e/"}});
    // False means that something is left: file.txt keeps d, c and r, while the empty branches
    // beside them are removed all the same.
    EXPECT_FALSE(RemoveEmptyTree((tree / "r").c_str()));
    EXPECT_FALSE(Exists(tree / "r/a"));
    EXPECT_FALSE(Exists(tree / "r/e"));
    EXPECT_TRUE(Exists(tree / "r/c/d/file.txt"));
    // A directory that does not exist counts as removed.
    EXPECT_TRUE(RemoveEmptyTree((tree / "missing").c_str()));
    fs::remove(StandardPath(tree / "r/c/d/file.txt"));
    EXPECT_TRUE(RemoveEmptyTree((tree / "r").c_str()));
    EXPECT_FALSE(Exists(tree / "r"));
}

// Links: a loop inside the tree and a way out of it.
class TreeWithLinks : public ::testing::Test {
protected:
    void SetUp() override {
        tree_.AddFile("outside/precious.txt", 5);
        tree_.AddFile("outside/deeper/more.txt", 6);
        tree_.AddFile("t/a.txt", 1);
        tree_.AddFile("t/s/b.txt", 2);
        std::error_code error;
        // Points back to its own ancestor t, so a walk that followed it would not come to a
        // natural end.
        fs::create_directory_symlink(StandardPath(tree_ / "t"), StandardPath(tree_ / "t/s/loop"), error);
        // A second successful call would clear the error of a failed first one, so it is made only
        // when the first worked.
        if (!error) {
            fs::create_directory_symlink(StandardPath(tree_ / "outside"), StandardPath(tree_ / "t/away"), error);
        }
        if (error) GTEST_SKIP() << "no directory links here: " << error.message();
    }
    bool OutsideIntact() const {
        return Exists(tree_ / "outside/precious.txt") && Exists(tree_ / "outside/deeper/more.txt");
    }
    Tree tree_{{}};
};

TEST_F(TreeWithLinks, WalksEndAndStayInside) {
    DirScanner scanner;
    scanner.sortOrder = SORT_BY_NAME;
    std::vector<char> dir = Writable(tree_ / "t");
    // Just a.txt and s/b.txt; entering away would add the two files outside, and entering loop
    // would find the same ones again.
    EXPECT_EQ(scanner.ListFilesInTree(dir.data()), 2);
    scanner.Reset();
    // The links are entries of the tree, not entered.
    EXPECT_EQ(scanner.ListDirectoriesInTree(dir.data()), 3);
    DirScanner counter;
    EXPECT_EQ(counter.CountFilesInTree(dir.data()), 2);
    // A list of extensions is counted in another way than all files, so that way is checked on
    // links too.
    DirScanner listCounter;
    EXPECT_EQ(listCounter.CountFilesInTree(dir.data(), "txt,doc"), 2);
}

TEST_F(TreeWithLinks, ClearTreeRemovesTheLinksNotTheirTargets) {
    DirScanner scanner;
    std::vector<char> dir = Writable(tree_ / "t");
    // The links are not in the count, but they must be gone as well, or t could not have been
    // removed.
    EXPECT_EQ(scanner.ClearTree(dir.data(), true), 2);
    EXPECT_FALSE(Exists(tree_ / "t"));
    EXPECT_TRUE(OutsideIntact());
}

TEST_F(TreeWithLinks, ClearTreeWithAListLeavesTheLinks) {
    DirScanner scanner;
    std::vector<char> dir = Writable(tree_ / "t");
    // The root's removal is asked for, yet t stays, since with a list the links are kept and away
    // lies in it.
    EXPECT_EQ(scanner.ClearTree(dir.data(), "txt", true), 2);
    EXPECT_TRUE(fs::is_symlink(StandardPath(tree_ / "t/away")));
    EXPECT_TRUE(OutsideIntact());
    // A link counts as content here: it is neither removed nor followed, so the tree is reported
    // as not empty.
    EXPECT_FALSE(RemoveEmptyTree((tree_ / "t").c_str()));
    EXPECT_TRUE(OutsideIntact());
}

TEST_F(TreeWithLinks, CopyLeavesWhatLiesBehindLinks) {
    TempDir target;
    DirScanner scanner;
    std::vector<char> src = Writable(tree_ / "t");
    std::vector<char> dst = Writable(target.Path());
    EXPECT_EQ(scanner.CopyFilesInTree(src.data(), dst.data()), 0);
    EXPECT_TRUE(Exists(target / "s/b.txt"));
    // Not even a directory named after the link is made in the target.
    EXPECT_FALSE(Exists(target / "away"));
}

}  // namespace
}  // namespace quorva
