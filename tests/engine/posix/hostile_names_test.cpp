// Names that a path text would read as something else: separators, parents,
// wildcards, case twins, a line feed, bytes that are no UTF-8, and a named
// pipe. The walk, the copy and the delete handle each as the entry it is,
// stay inside their tree, and leave the canaries beside it alone.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "quorva/engine/copy_walk.h"
#include "quorva/engine/delete_walk.h"
#include "quorva/engine/root_opener.h"
#include "quorva/engine/tree_walk.h"
#include "support/engine_fixture.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

// A backslash is an ordinary byte in a POSIX name, so only '/' puts a file into a directory here.
// No entry has more than one '/', which TheWalkNamesEveryEntryAsItIs relies on when it turns that
// one into a backslash.
const char* const FILES[] = {
    "..\\victim.txt",
    "*",
    "?",
    "a*.tmp",
    "a.txt",
    "A.TXT",
    "zeile\nzwei",
    "\xff\xfe.bin",
    "x\\..\\..\\kanarie.txt",
    "sub/inhalt",
    "Sub/inhalt",
    "x\\..\\../tief.txt",
    "x/y.txt",
    "nicht-\\",
};
// Holds the parent of every FILES entry with a '/'. The tests also take expected names and counts
// from it, so a new parent must be listed here and not just created.
const char* const DIRECTORIES[] = {"sub", "Sub", "x\\..\\..", "x"};

class HostileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Tree());
        for (const char* directory : DIRECTORIES) fs::create_directories(Tree() / directory);
        // Each content holds the file's own name, so a.txt and A.TXT, or sub/inhalt and
        // Sub/inhalt, differ in content and not just in name.
        for (const char* file : FILES) testing::WriteFile(Tree() / file, std::string("inhalt von ") + file);
        // A plain blocking open of a pipe for reading waits for a writer, and none comes here, so
        // a walk that opened it like a file would hang.
        ASSERT_EQ(mkfifo((Tree() / "rohr").c_str(), 0600), 0);
        // The canaries: what the names would reach if read as paths.
        fs::create_directories(Base() / "kanarie");
        testing::WriteFile(Base() / "kanarie/k.txt", "k");
        // Read as a path from the tree, ..\victim.txt ends here; x\..\..\kanarie.txt and
        // x\..\../tief.txt climb two levels from baum/x and end at the next two.
        testing::WriteFile(Base() / "victim.txt", "v");
        testing::WriteFile(Base() / "kanarie.txt", "c");
        testing::WriteFile(Base() / "tief.txt", "t");
        canaries_ = Snapshot();
    }
    fs::path Base() const { return fs::path(temp_.Path()); }
    fs::path Tree() const { return Base() / "baum"; }
    testing::TreeSnapshot Snapshot() const {
        testing::TreeSnapshot all = testing::Snapshot(Base());
        testing::TreeSnapshot outside;
        for (const auto& [path, value] : all) {
            // rfind at position 0 is a prefix test, so it drops the tree, the copy and everything
            // below them. A canary whose name began with baum or kopie would go unwatched too.
            if (path.rfind("baum", 0) != 0 && path.rfind("kopie", 0) != 0) outside[path] = value;
        }
        return outside;
    }

    testing::TempDir temp_;
    testing::TreeSnapshot canaries_;
};

TEST_F(HostileNamesTest, TheWalkNamesEveryEntryAsItIs) {
    struct Names : engine::TreeVisitor {
        std::set<std::string> seen;
        engine::WalkStep Before(const engine::WalkEntry& entry) override {
            seen.insert(entry.relativePath);
            return engine::WalkStep::GO_ON;
        }
    } names;
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(Tree().c_str()), platform::OS_OK);
    EXPECT_TRUE(engine::WalkTree(root.Handle(), names));
    std::set<std::string> expected = {"rohr"};
    for (const char* directory : DIRECTORIES) expected.insert(directory);
    for (std::string file : FILES) {
        // The walk joins relative paths with a backslash, so sub/inhalt is expected as sub\inhalt,
        // while backslashes already in a name stay as they are.
        const size_t slash = file.find('/');
        if (slash != std::string::npos) file[slash] = '\\';
        expected.insert(file);
    }
    EXPECT_EQ(names.seen, expected);
    EXPECT_EQ(Snapshot(), canaries_);
}

TEST_F(HostileNamesTest, TheCopyTakesEveryFileAndLeavesThePipeOut) {
    class Destination : public engine::CopyDestination {
    public:
        explicit Destination(fs::path path) : path_(std::move(path)) {}
        platform::OsResult Open(platform::DirectoryHandle* opened) override {
            fs::create_directories(path_);
            return platform::Os().openDirectory(path_.c_str(), opened) == platform::OsCode::OK
                       ? platform::OsCode::OK
                       : platform::OsCode::FAILED;
        }

    private:
        fs::path path_;
    } destination(Base() / "kopie");
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(Tree().c_str()), platform::OS_OK);
    const engine::CopyCounts counts = engine::CopyInside(root.Handle(), destination, engine::CopyOptions());
    EXPECT_EQ(counts.copied, std::size(FILES));
    EXPECT_EQ(counts.special, 1u);
    EXPECT_EQ(counts.failed, 0u);
    testing::TreeSnapshot source = testing::Snapshot(Tree());
    // The pipe is counted as special and not copied, so it has to leave the source's snapshot
    // before the two can be equal.
    source.erase("rohr");
    EXPECT_EQ(testing::Snapshot(Base() / "kopie"), source);
    EXPECT_EQ(Snapshot(), canaries_);
}

TEST_F(HostileNamesTest, TheDeleteRemovesEveryEntryAndNothingBeside) {
    engine::DeleteOptions options;
    options.removeDirectories = true;
    bool refused = false;
    const engine::DeleteCounts counts = engine::DeleteWithRoot(Tree().c_str(), options, &refused);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(counts.AllGone());
    // 14 files and 4 directories, with those two, make 20.
    EXPECT_EQ(counts.removed, std::size(FILES) + std::size(DIRECTORIES) + 2);  // the pipe and the root
    EXPECT_FALSE(fs::exists(Tree()));
    EXPECT_EQ(Snapshot(), canaries_);
}

// Only the names the pattern matches go, matched as names.
TEST_F(HostileNamesTest, ADeleteByNameMatchesWildcardCharactersAsCharacters) {
    engine::DeleteOptions options;
    // The callback compares the whole name with ==; taken as a wildcard, * would have matched the
    // neighbours checked below as well.
    options.matches = [](const char* name) { return std::string(name) == "*"; };
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(Tree().c_str()), platform::OS_OK);
    const engine::DeleteCounts counts = engine::DeleteInside(root.Handle(), options);
    EXPECT_EQ(counts.removed, 1u);
    EXPECT_FALSE(fs::exists(Tree() / "*"));
    EXPECT_TRUE(fs::exists(Tree() / "?"));
    EXPECT_TRUE(fs::exists(Tree() / "a*.tmp"));
    EXPECT_EQ(Snapshot(), canaries_);
}

}  // namespace
}  // namespace quorva
