// Names that a path text would read as something else: separators, parents,
// wildcards, case twins, a line feed, bytes that are no UTF-8, a named pipe
// and links. Every listing and delete of the tables ends, handles each entry
// of the tree as the entry it is (listed, or left out and said so), and
// leaves the canaries beside the tree alone.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/engine_fixture.h"
#include "quorva/engine/root_opener.h"
#include "quorva/paths/unnameable_entries.h"
#include "quorva/trees/directory_purge.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/directory_tree_removal.h"
#include "quorva/trees/name_lists.h"
#include "quorva/trees/record_lists.h"
#include "quorva/trees/record_walks.h"
#include "quorva/trees/recursive_listing.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using Paths = std::set<std::string>;

const char* const DIRECTORIES[] = {"sub", "Sub", "x", "x\\..\\..", "..\\kanarie", "a*"};
const char* const FILES[] = {
    "..\\victim.txt",
    "*",
    "?",
    "a*.tmp",
    "a.txt",
    "A.TXT",
    "zeile\nzwei",
    "\xff\xfe.bin",
    "nicht-\\",
    "sub/inhalt",
    "Sub/inhalt",
    "x/y.txt",
    "x\\..\\../tief.txt",
    "..\\kanarie/k.txt",
    "a*/b.tmp",
};
// What the listings can name, as "directory\name" below the tree; the
// others (a separator in a name on the way) are left out and counted in
// UnnameableEntries; tableOverflow stays for a full table.
const Paths LISTED_FILES = {
    "*",
    "?",
    "a*.tmp",
    "a.txt",
    "A.TXT",
    "zeile\nzwei",
    "\xff\xfe.bin",
    "rohr",
    "dateiverweis",
    "sub\\inhalt",
    "Sub\\inhalt",
    "x\\y.txt",
    "a*\\b.tmp",
};
const Paths LISTED_DIRECTORIES = {"sub", "Sub", "x", "a*"};

class HostileTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Base() / "kanarie/leer");
        testing::WriteFile(Base() / "kanarie/k.txt", "k");
        testing::WriteFile(Base() / "victim.txt", "v");
        testing::WriteFile(Base() / "tief.txt", "t");
        fs::create_directories(Tree());
        for (const char* directory : DIRECTORIES) fs::create_directories(Tree() / directory);
        for (const char* file : FILES) testing::WriteFile(Tree() / file, std::string("inhalt von ") + file);
        ASSERT_EQ(mkfifo((Tree() / "rohr").c_str(), 0600), 0);
        fs::create_directory_symlink(Base() / "kanarie", Tree() / "verweis");
        fs::create_symlink(Base() / "victim.txt", Tree() / "dateiverweis");
        canaries_ = Outside();
        tableOverflow = false;
    }
    void TearDown() override {
        EXPECT_EQ(Outside(), canaries_) << "nothing outside the tree changes";
        tableOverflow = false;
    }

    fs::path Base() const { return fs::path(temp_.Path()); }
    fs::path Tree() const { return Base() / "baum"; }
    std::string TreeText() const { return Tree().string(); }
    // What lies beside the tree (not through the tree's own links).
    testing::TreeSnapshot Outside() const {
        testing::TreeSnapshot outside = testing::Snapshot(Base() / "kanarie");
        outside["victim.txt"] = testing::ReadFile(Base() / "victim.txt");
        outside["tief.txt"] = testing::ReadFile(Base() / "tief.txt");
        return outside;
    }
    // "directory\name" below the tree, from a text the walk formed.
    std::string BelowTree(const std::string& directory, const std::string& name) const {
        const std::string root = TreeText();
        EXPECT_EQ(directory.compare(0, root.size(), root), 0) << directory;
        std::string relative = directory.size() > root.size() ? directory.substr(root.size() + 1) + "\\" : "";
        // Whatever the walk formed must name the entry again when parsed.
        EXPECT_FALSE(engine::HasDotElement((directory + "\\" + name).c_str())) << directory << " " << name;
        return relative + name;
    }

    testing::TempDir temp_;
    testing::TreeSnapshot canaries_;
};

TEST_F(HostileTreeTest, ListingsNameOnlyWhatTheirTextsCanName) {
    const int count = ListFilesRecursive(TreeText().c_str(), "", 0);
    Paths listed;
    for (int i = 0; i < count; ++i) listed.insert(BelowTree(fileDirectories[i], fileNames[i]));
    EXPECT_EQ(listed, LISTED_FILES);
    EXPECT_EQ(count, static_cast<int>(LISTED_FILES.size())) << "each once";
    EXPECT_FALSE(tableOverflow) << "no table was full";
    EXPECT_GT(UnnameableEntries(), 0u);

    // Wildcards in names are names; in the extension they are the pattern.
    tableOverflow = false;
    Paths tmp;
    const int tmpCount = ListFilesRecursive(TreeText().c_str(), "tmp", 0);
    for (int i = 0; i < tmpCount; ++i) tmp.insert(BelowTree(fileDirectories[i], fileNames[i]));
    EXPECT_EQ(tmp, (Paths{"a*.tmp", "a*\\b.tmp"}));
    EXPECT_FALSE(tableOverflow) << "nothing left out matches";

    for (const bool withDirectories : {false, true}) {
        tableOverflow = false;
        int32_t level = 0;
        const int records = withDirectories ? CollectTreeRecords(TreeText().c_str(), "", 0, level)
                                            : CollectFileRecords(TreeText().c_str(), "", 0, level);
        Paths files;
        Paths directories;
        for (int i = 0; i < records; ++i) {
            const TreeRecord* record = TreeRecordAt(i);
            ASSERT_NE(record, nullptr);
            (record->isDirectory ? directories : files).insert(BelowTree(record->directory, record->name));
        }
        EXPECT_EQ(files, LISTED_FILES) << withDirectories;
        EXPECT_EQ(directories, withDirectories ? LISTED_DIRECTORIES : Paths()) << withDirectories;
        EXPECT_EQ(records, static_cast<int>(files.size() + directories.size()));
        EXPECT_FALSE(tableOverflow) << withDirectories << ": no table was full";
        EXPECT_GT(UnnameableEntries(), 0u) << withDirectories;
    }

    // The listings of one directory as texts.
    tableOverflow = false;
    Paths paths;
    const int pathCount = CollectFilePaths(TreeText().c_str(), "", 0);
    for (int i = 0; i < pathCount; ++i) {
        const std::string text = RecordTextAt(i);
        const size_t cut = text.rfind('\\');
        paths.insert(BelowTree(text.substr(0, cut), text.substr(cut + 1)));
    }
    Paths ownFiles;
    for (const std::string& file : LISTED_FILES) {
        if (file.find('\\') == std::string::npos) ownFiles.insert(file);
    }
    EXPECT_EQ(paths, ownFiles);
    EXPECT_FALSE(tableOverflow) << "no table was full";
    EXPECT_GT(UnnameableEntries(), 0u);
    Paths subdirectories;
    const int subdirectoryCount = CollectSubdirectoryNames(TreeText().c_str());
    for (int i = 0; i < subdirectoryCount; ++i) subdirectories.insert(SubdirectoryNameAt(i));
    EXPECT_EQ(subdirectories, (Paths{"sub", "Sub", "x", "a*", "verweis"}));
}

TEST_F(HostileTreeTest, PurgeRemovesEveryEntryOfTheDirectoryItselfAndNothingElse) {
    EXPECT_EQ(PurgeDirectoryFiles(TreeText().c_str()), 0);
    Paths left;
    for (const auto& entry : fs::directory_iterator(Tree())) left.insert(entry.path().filename().string());
    // Directories and the directory link stay; files, the pipe and the file
    // link go, each as itself.
    EXPECT_EQ(left, (Paths{"sub", "Sub", "x", "x\\..\\..", "..\\kanarie", "a*", "verweis"}));
    EXPECT_TRUE(fs::exists(Tree() / "x\\..\\../tief.txt"));
}

TEST_F(HostileTreeTest, TreeRemovalGoesThroughNoNameAndNoLink) {
    // Files everywhere keep the tree; every file is still there.
    EXPECT_EQ(RemoveDirectoryTree(TreeText().c_str()), 1);
    for (const char* file : FILES) EXPECT_TRUE(fs::exists(Tree() / file)) << file;

    // Without the files, every directory goes, links as links.
    for (const char* file : FILES) fs::remove(Tree() / file);
    fs::remove(Tree() / "rohr");
    fs::remove(Tree() / "dateiverweis");
    EXPECT_EQ(RemoveDirectoryTree(TreeText().c_str()), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Tree())));
}

TEST_F(HostileTreeTest, APipeKeepsItsDirectoryAndIsNeverOpened) {
    for (const char* file : FILES) fs::remove(Tree() / file);
    fs::remove(Tree() / "dateiverweis");
    // Opening the pipe for reading would wait for a writer for ever.
    EXPECT_EQ(RemoveDirectoryTree(TreeText().c_str()), 1);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Tree() / "rohr")));
}

}  // namespace
}  // namespace quorva
