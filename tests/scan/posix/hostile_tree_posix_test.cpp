// The scanner's tree operations on trees whose names a path text would read
// as something else (separators, parents, wildcards, newlines, bytes of no
// code page, case twins), with links, a named pipe and read-only parts, next
// to a canary file and a canary directory that must come through unchanged.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quorva/files/file_delete.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/remove_empty_tree.h"
#include "support/tree_fixture.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::Writable;

// The temporary stream closes at the end of the statement, so the content is in the file before
// the next step looks at it. The parent directory must already exist, as a stream creates none.
void WriteFile(const fs::path& path, const std::string& content) { std::ofstream(path) << content; }

// Everything below base outside the tree t, with size and mode: what no
// operation on t may change.
std::map<std::string, std::string> Canaries(const fs::path& base) {
    std::map<std::string, std::string> seen;
    for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), base).string();
        // The whole name or the name plus a slash is compared, so a neighbour called "tx" would
        // still count as a canary. Both t and out are passed over without being entered.
        if (relative == "t" || relative.rfind("t/", 0) == 0 || relative == "out" || relative.rfind("out/", 0) == 0) {
            if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        // lstat describes a link itself, so a link is recorded with its own size and mode and not
        // with those of its target.
        lstat(it->path().c_str(), &info);
        // For victim.txt with its 6 bytes and mode 0644 this gives "6/33188", as st_mode holds the
        // file type beside the permissions.
        seen[relative] = std::to_string(info.st_size) + "/" + std::to_string(info.st_mode);
    }
    return seen;
}

// Regular files, links, the pipe: each a file the counts take.
const std::vector<std::string> FILES = {
    "..\\victim.txt", "x\\..\\..\\in.txt", "*\\a.txt",    "?.txt", "new\nline.txt", "\xff\xfe.txt", "a.txt",
    "A.TXT",          "fifo.txt",          "outside.txt",
};
// The files the listings hand out: a path to "..\\victim.txt" or into the
// directory "x\\..\\.." would name something else (outside the tree).
const std::vector<std::string> LISTED_FILES = {
    "*\\a.txt", "?.txt", "new\nline.txt", "\xff\xfe.txt", "a.txt", "A.TXT", "fifo.txt", "outside.txt",
};

// base holds the canaries victim.txt and keep/precious.txt and the tree t.
class HostileTree : public ::testing::Test {
protected:
    // Directories come before the files in them, and the snapshot comes last, so that before_
    // holds just keep, keep/precious.txt and victim.txt.
    void SetUp() override {
        const fs::path t = Base() / "t";
        fs::create_directories(Base() / "keep");
        WriteFile(Base() / "victim.txt", "canary");
        WriteFile(Base() / "keep" / "precious.txt", "precious");
        // One directory with backslashes in its name, not three levels: only "/" separates on
        // POSIX. This call also makes t itself.
        fs::create_directories(t / "x\\..\\..");
        fs::create_directories(t / "*");
        WriteFile(t / "..\\victim.txt", "1");
        WriteFile(t / "x\\..\\.." / "in.txt", "22");
        WriteFile(t / "*" / "a.txt", "333");
        for (const char* name : {"?.txt", "new\nline.txt", "\xff\xfe.txt", "a.txt", "A.TXT"})
            WriteFile(t / name, "4444");
        // Opening a pipe for reading blocks until a writer comes, so an operation that opened this
        // one would hang the test.
        ASSERT_EQ(mkfifo((t / "fifo.txt").c_str(), 0644), 0);
        // A relative target counts from the link's own directory: t/../victim.txt is the canary
        // beside t.
        fs::create_symlink("../victim.txt", t / "outside.txt");
        fs::create_directory_symlink("../keep", t / "away");
        before_ = Canaries(Base());
    }
    fs::path Base() const { return base_.Path(); }
    std::string T() const { return base_ / "t"; }
    // Comparing whole maps catches an entry that is gone, added, resized or changed in mode.
    void ExpectCanariesUnchanged() const { EXPECT_EQ(Canaries(Base()), before_); }

    TempDir base_;
    // A test that changes the canaries itself must take this snapshot again.
    std::map<std::string, std::string> before_;
};

TEST_F(HostileTree, WalksAndCountsTakeEveryNameAsAName) {
    struct Case {
        const char* what;
        std::function<int(DirScanner&, char*)> run;
        int expected;
        int unnameable;  // left out by a listing: the file and the directory; -1 for the counts
    };
    // Of 10 files, the listings leave out "..\\victim.txt" and the one in "x\\..\\..", which makes
    // 8. The directories are "*" and the link away, so ListTree gives 8 + 2 = 10. The list
    // "txt,TXT" counts 20: case is ignored, and each of the 10 files counts once for each of the
    // two extensions.
    const std::vector<Case> cases = {
        {"ListFilesInTree", [](DirScanner& s, char* d) { return s.ListFilesInTree(d); }, 8, 2},
        {"ListFilesInTree txt", [](DirScanner& s, char* d) { return s.ListFilesInTree(d, "txt"); }, 8, 2},
        {"ListDirectoriesInTree", [](DirScanner& s, char* d) { return s.ListDirectoriesInTree(d); }, 2, 1},
        {"ListTree", [](DirScanner& s, char* d) { return s.ListTree(d); }, 10, 2},
        // Counting hands out no path: every name counts.
        {"CountFilesInTree", [](DirScanner& s, char* d) { return s.CountFilesInTree(d); }, 10, -1},
        {"CountFilesInTree txt,TXT", [](DirScanner& s, char* d) { return s.CountFilesInTree(d, "txt,TXT"); }, 20, -1},
    };
    for (const Case& c : cases) {
        for (bool filesFirst : {false, true}) {
            DirScanner scanner;
            scanner.filesFirst = filesFirst;
            scanner.sortOrder = SORT_BY_NAME;
            std::vector<char> dir = Writable(T());
            EXPECT_EQ(c.run(scanner, dir.data()), c.expected) << c.what;
            if (c.unnameable >= 0) {
                // Both runs of a case expect the same number, so it must stand for the latest walk
                // and not for a sum over walks.
                EXPECT_EQ(UnnameableEntries(), static_cast<uint32_t>(c.unnameable)) << c.what;
            }
            std::set<std::string> relative;
            for (int i = 0; i < scanner.EntryCount(); ++i) {
                // rfind from position 0 is a starts-with test. The paths handed out put a
                // backslash after the root here as well.
                EXPECT_EQ(std::string(scanner.EntryPath(i)).rfind(T() + "\\", 0), 0u) << scanner.EntryPath(i);
                relative.insert(scanner.EntryRelativePath(i));
            }
            if (std::string(c.what) == "ListFilesInTree") {
                // A set has no order, so one expectation serves both values of filesFirst.
                EXPECT_EQ(relative, std::set<std::string>(LISTED_FILES.begin(), LISTED_FILES.end()));
            }
        }
    }
    ExpectCanariesUnchanged();
}

// What a caller does with a listing: delete every path it handed out. Only
// entries of the tree go.
TEST_F(HostileTree, DeletingEveryListedPathStaysInsideTheTree) {
    DirScanner scanner;
    std::vector<char> dir = Writable(T());
    ASSERT_EQ(scanner.ListFilesInTree(dir.data()), 8);
    // The results are not looked at; what is left on disk decides. For outside.txt the link has to
    // go and victim.txt has to stay.
    for (int i = 0; i < scanner.EntryCount(); ++i) DeleteFileForced(scanner.EntryPath(i));
    ExpectCanariesUnchanged();
    // Handed out as a path, this name would end in "t\\..\\victim.txt", which leads to the canary
    // when backslashes are read as separators. It was not listed, so it is still here.
    EXPECT_TRUE(fs::exists(fs::path(T()) / "..\\victim.txt"));
    EXPECT_TRUE(fs::exists(fs::path(T()) / "x\\..\\.." / "in.txt"));
    EXPECT_FALSE(fs::exists(fs::path(T()) / "a.txt"));
}

// The cursor hands out what a path can name: "..\\victim.txt" and the
// directory "x\\..\\.." are passed over and counted; the counts take every
// name.
TEST_F(HostileTree, TheCursorHandsOutOnlyNamesAPathCanName) {
    DirScanner scanner;
    std::vector<char> dir = Writable(T());
    std::set<std::string> files;
    for (bool more = scanner.FirstFile(dir.data()); more; more = scanner.NextFile()) {
        EXPECT_EQ(std::string(scanner.CurrentPath()), T() + "\\" + scanner.CurrentName());
        files.insert(scanner.CurrentName());
    }
    EXPECT_EQ(files, std::set<std::string>(
                         {"?.txt", "new\nline.txt", "\xff\xfe.txt", "a.txt", "A.TXT", "fifo.txt", "outside.txt"}));
    EXPECT_EQ(UnnameableEntries(), 1u);

    std::set<std::string> directories;
    for (bool more = scanner.FirstSubdirectory(dir.data()); more; more = scanner.NextSubdirectory()) {
        directories.insert(scanner.CurrentName());
    }
    EXPECT_EQ(directories, std::set<std::string>({"*", "away"}));
    EXPECT_EQ(UnnameableEntries(), 1u) << "each First call counts anew";

    EXPECT_EQ(scanner.CountFiles(dir.data()), 8);
    EXPECT_EQ(scanner.CountDirectories(dir.data()), 3);
    ExpectCanariesUnchanged();
}

// Planted names that a joined path would read as a way out of the folder or
// into a subdirectory: each goes as the entry it is, nothing outside the
// folder or below it is touched, a link goes as the link.
TEST_F(HostileTree, DeletingTheFilesOfAFolderDeletesItsEntriesOnly) {
    WriteFile(fs::path(T()) / "*\\a.txt", "planted");
    WriteFile(fs::path(T()) / "..\\keep\\precious.txt", "planted");
    for (bool byExtension : {true, false}) {
        std::vector<char> dir = Writable(T());
        EXPECT_EQ(byExtension ? DeleteFilesByExtension(dir.data(), "txt") : DeleteAllFiles(dir.data()), 0);
        ExpectCanariesUnchanged();
        for (const char* gone :
             {"..\\victim.txt", "*\\a.txt", "..\\keep\\precious.txt", "a.txt", "outside.txt", "fifo.txt"}) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(T()) / gone))) << gone;
        }
        EXPECT_TRUE(fs::exists(fs::path(T()) / "*" / "a.txt"));
        EXPECT_TRUE(fs::exists(fs::path(T()) / "x\\..\\.." / "in.txt"));
        EXPECT_TRUE(fs::is_symlink(fs::path(T()) / "away"));
    }
}

TEST_F(HostileTree, CopyTakesRegularFilesOnlyAndEnds) {
    DirScanner scanner;
    std::vector<char> src = Writable(T());
    std::vector<char> dst = Writable(base_ / "out");
    EXPECT_EQ(scanner.CopyFilesInTree(src.data(), dst.data()), 0);
    std::set<std::string> copied;
    for (auto it = fs::recursive_directory_iterator(Base() / "out"); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file()) copied.insert(fs::relative(it->path(), Base() / "out").string());
        // is_regular_file follows links, so a copied link to a file would pass as a regular file
        // without this check.
        EXPECT_FALSE(it->is_symlink()) << it->path();
    }
    // The 10 files without the pipe and the link. Both names that the listings leave out are
    // copied, since the copy hands out no paths.
    const std::set<std::string> expected = {"..\\victim.txt", "x\\..\\../in.txt", "*/a.txt", "?.txt",
                                            "new\nline.txt",  "\xff\xfe.txt",     "a.txt",   "A.TXT"};
    EXPECT_EQ(copied, expected);
    // The tree's own file holds 1 byte and the canary 6, so the size tells which of the two was
    // copied.
    EXPECT_EQ(fs::file_size(Base() / "out" / "..\\victim.txt"), 1u);
    ExpectCanariesUnchanged();
}

TEST_F(HostileTree, ClearTreeDeletesInsideOnly) {
    {
        DirScanner scanner;
        std::vector<char> dir = Writable(T());
        // All 10 files go, among them the pipe, the link to victim.txt and the two that no listing
        // names. The emptied directories go too, while t stays because a list was given.
        EXPECT_EQ(scanner.ClearTree(dir.data(), "txt"), 10);
        // The directory link stays with a list; what it points to as well.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(T())) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"away"});
        ExpectCanariesUnchanged();
    }
    DirScanner scanner;
    std::vector<char> dir = Writable(T());
    // No file is left to count, hence 0, yet the link away and t itself are removed.
    EXPECT_EQ(scanner.ClearTree(dir.data(), true), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(T())));
    ExpectCanariesUnchanged();
}

TEST_F(HostileTree, DirectoryCalledStarIsItself) {
    const std::string star = base_ / "t/*";
    // With its file gone, "*" holds nothing but the empty inner and can be removed as an empty
    // tree.
    fs::remove(Base() / "t/*/a.txt");
    fs::create_directories(Base() / "t/*/inner");
    EXPECT_TRUE(RemoveEmptyTree(star.c_str()));
    EXPECT_FALSE(fs::exists(Base() / "t/*"));
    EXPECT_TRUE(fs::exists(Base() / "t/x\\..\\.."));
    // A trailing separator names the directory itself.
    fs::create_directories(Base() / "w/*/e");
    WriteFile(Base() / "w/*/e/f.txt", "f");
    DirScanner scanner;
    std::vector<char> dir = Writable(base_ / "w/");
    EXPECT_EQ(scanner.ClearTree(dir.data(), true), 1);
    EXPECT_FALSE(fs::exists(Base() / "w"));
    // w lies outside t and is not in before_, so this also fails if any part of w is left.
    ExpectCanariesUnchanged();
}

TEST_F(HostileTree, DeletingCallsRefuseDotElements) {
    // Each text leads to something that exists if its dots are followed: the first to "x\\..\\..",
    // the second to "*", the third, with backslashes as separators, back to t. A refusal therefore
    // cannot come from a missing target.
    const std::string through = T() + "/*/../x\\..\\..";
    for (const std::string& text : {through, T() + "/./*", T() + "\\..\\t"}) {
        DirScanner scanner;
        std::vector<char> dir = Writable(text);
        EXPECT_EQ(scanner.ClearTree(dir.data(), true), 0) << text;
        EXPECT_FALSE(RemoveEmptyTree(text.c_str())) << text;
    }
    // A clearing that finds no files returns 0 as well, so only the files still being there proves
    // the refusal.
    EXPECT_TRUE(fs::exists(Base() / "t/*/a.txt"));
    EXPECT_TRUE(fs::exists(Base() / "t/x\\..\\../in.txt"));
    ExpectCanariesUnchanged();
}

TEST_F(HostileTree, RootThatIsALinkGoesAloneOrIsFollowed) {
    const std::string link = base_ / "t/away";
    DirScanner keeping;
    std::vector<char> dir = Writable(link);
    // Keeping its root, a clearing follows the link as the caller named it.
    EXPECT_EQ(keeping.ClearTree(dir.data(), "doc"), 0);
    ExpectCanariesUnchanged();
    fs::create_directories(Base() / "keep/empty");
    // keep/empty is new, so the snapshot is taken again. An empty directory is what a removal that
    // went through the link would take first.
    before_ = Canaries(Base());
    DirScanner removing;
    EXPECT_EQ(removing.ClearTree(dir.data(), true), 0);
    // symlink_status looks at the link itself, so a link left dangling would not pass for a
    // removed one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    ExpectCanariesUnchanged();
    // The clearing above took the link, so RemoveEmptyTree gets a new one.
    fs::create_directory_symlink("../keep", link);
    EXPECT_TRUE(RemoveEmptyTree(link.c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    ExpectCanariesUnchanged();
}

// Runs check as an unprivileged user (in a child process when this one is
// root), in a folder that user may write; false when it failed there.
bool AsUnprivileged(const fs::path& folder, const std::function<bool()>& check, std::string* skip) {
    // Root is not held back by permission bits, so read-only folders would test nothing there.
    if (geteuid() != 0) return check();
    // The child gives up root and must still be able to create its files in this folder.
    fs::permissions(folder, fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        const int nobody = 65534;
        // The group changes first, because setgid is no longer allowed once setuid has given up
        // root.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        // _exit runs no destructors or exit handlers, so the child does not remove the parent's
        // temporary folder. Failed expectations would stay in the child, so the result travels as
        // exit code 0 or 1, with 2 kept for a failed change of user.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) *skip = "cannot become an unprivileged user";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The mask drops the file type, so 0100444 becomes 0444. A missing path leaves the zeroed info and
// gives 0, which matches none of the expected modes.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(ReadOnlyTree, ForcedDeletesChangeNothingThroughLinksOrOfWhatStays) {
    TempDir base;
    const fs::path root = base.Path();
    std::string skip;
    const bool passed = AsUnprivileged(
        root,
        [&root] {
            // Everything is made inside the check, so it belongs to the user who later deletes it
            // and may change its modes.
            const fs::path work = root / "work";
            fs::create_directories(work / "t/ro");
            fs::create_directories(work / "u/ro");
            WriteFile(work / "victim.txt", "canary");
            chmod((work / "victim.txt").c_str(), 0444);
            fs::create_symlink("../../victim.txt", work / "t/ro/link.txt");
            WriteFile(work / "t/ro/own.txt", "x");
            WriteFile(work / "u/ro/a.txt", "a");
            WriteFile(work / "u/ro/keep.doc", "k");
            // Only now, since nothing can be created in a folder with mode 0555.
            chmod((work / "t/ro").c_str(), 0555);
            chmod((work / "u/ro").c_str(), 0555);
            DirScanner all;
            std::vector<char> t = Writable((work / "t").string());
            // The two files are link.txt and own.txt. Removing them needs write permission on ro,
            // which the clearing has to obtain without touching victim.txt through the link.
            const bool cleared = all.ClearTree(t.data(), true) == 2 && !fs::exists(work / "t");
            const bool victim = ModeOf(work / "victim.txt") == 0444;
            DirScanner some;
            std::vector<char> u = Writable((work / "u").string());
            const bool listed = some.ClearTree(u.data(), "txt") == 1;
            // ro stays because of keep.doc, so it must have its mode 0555 back after a.txt was
            // deleted from it.
            const bool kept =
                fs::exists(work / "u/ro/keep.doc") && !fs::exists(work / "u/ro/a.txt") && ModeOf(work / "u/ro") == 0555;
            // Without write permission for its owner, ro could not be emptied when the temporary
            // folder goes.
            chmod((work / "u/ro").c_str(), 0755);
            return cleared && victim && listed && kept;
        },
        &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_TRUE(passed) << "a forced delete changed something it did not delete, or left what it should delete";
    // The folder may be missing after a failed check, so an error here does not matter.
    std::error_code ignored;
    fs::permissions(root / "work/u/ro", fs::perms::owner_all, ignored);
}

}  // namespace
}  // namespace quorva
