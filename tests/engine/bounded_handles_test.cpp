// Deep and wide trees with a bounded number of open directory handles: a
// chain of 3,000 levels (deeper than any path text could name) and 100,000
// entries in one directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "quorva/engine/copy_walk.h"
#include "quorva/engine/delete_walk.h"
#include "quorva/engine/root_opener.h"
#include "quorva/engine/tree_walk.h"
#include "quorva/platform/handle_owners.h"
#include "support/engine_fixture.h"
#include "support/name_tokens.h"
#include "support/under_wine.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using platform::Os;

// Builds a chain of nested directories by handle, then walks, copies and deletes it while a
// HandleCounter records how many handles were open at once. A second test does the same for one
// very wide directory, where it is the number of entries that must not cost handles. CountTree
// serves both as the independent check of what is on the disk. Each measured step has its own
// HandleCounter, so a peak belongs to that step alone.
constexpr int CHAIN_LEVELS = 3000;
// The walk's levels plus the root, the copy's as many again, and a few more.
constexpr int HANDLE_BOUND = 2 * static_cast<int>(engine::DEFAULT_OPEN_LEVELS) + 8;

// Before sees directories and files alike, so deepest covers both. In the chain the first
// directory has level 0, the 3,000th has 2,999 and the file inside it 3,000, which is why deepest
// equals CHAIN_LEVELS.
struct Counter : engine::TreeVisitor {
    int directories = 0;
    int files = 0;
    int deepest = 0;
    int troubles = 0;
    engine::WalkStep Before(const engine::WalkEntry& entry) override {
        if (entry.kind == platform::LISTED_DIRECTORY) ++directories;
        else ++files;
        if (entry.level > deepest) deepest = entry.level;
        return engine::WalkStep::GO_ON;
    }
    void Trouble(const engine::WalkEntry&, engine::WalkTrouble, const platform::OsResult&) override { ++troubles; }
};

// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. The
// KeptRoot ends with the call, so a caller's HandleCounter can expect no handle left open
// afterwards.
Counter CountTree(const std::string& text) {
    Counter counter;
    engine::KeptRoot root;
    EXPECT_EQ(root.Open(text.c_str()), platform::OS_OK) << text;
    EXPECT_TRUE(engine::WalkTree(root.Handle(), counter)) << text;
    return counter;
}

class DeepChainTest : public ::testing::Test {
protected:
    // The chain is made by handles: its path is far longer than any path
    // call takes.
    void SetUp() override {
        // Skipping here keeps the test body from running, but gtest still calls TearDown, which
        // then finds no chain to delete.
        if (testing::UnderWine()) {
            GTEST_SKIP() << "wine names every directory by its host path, which ends at the host's path limit "
                            "long before 3,000 levels";
        }
        fs::create_directories(Base() / "kette");
        platform::OwnedDirectory directory;
        ASSERT_EQ(Os().openDirectory((Base() / "kette").string().c_str(), directory.Receive()), platform::OS_OK);
        const platform::NameTokenBuffer name = testing::AsciiToken("d");
        for (int level = 0; level < CHAIN_LEVELS; ++level) {
            ASSERT_EQ(Os().makeDirectoryAt(directory.Get(), name.Token()), platform::OS_OK);
            platform::OwnedDirectory child;
            ASSERT_EQ(Os().openChildDirectory(directory.Get(), name.Token(), child.Receive()), platform::OS_OK);
            // The child becomes the parent of the next turn, so a path is used just once, to open
            // the top directory.
            directory = std::move(child);
        }
        platform::OwnedFile file;
        const platform::NameTokenBuffer leaf = testing::AsciiToken("blatt.txt");
        ASSERT_EQ(Os().createFileAt(directory.Get(), leaf.Token(), file.Receive()), platform::OS_OK);
        ASSERT_EQ(file.Close(), platform::OS_OK);
    }
    // Whatever a failed case left, the deep levels go by handles too.
    void TearDown() override {
        engine::DeleteOptions options;
        options.removeDirectories = true;
        options.forced = true;
        bool refused = false;
        // After a passing run "kette" is already gone and "kopie" is what remains. Either may be
        // missing after a failure or a skip, so the results are dropped.
        for (const char* name : {"kette", "kopie"}) {
            (void)engine::DeleteWithRoot((Base() / name).string().c_str(), options, &refused);
        }
    }
    fs::path Base() const { return fs::path(temp_.Path()); }

    // Destroyed after TearDown has run, so the deep levels are gone before the temporary directory
    // itself is cleaned up.
    testing::TempDir temp_;
};

// The directory is made when Open is called, not on construction, and one that already exists is
// accepted.
class MadeDirectory : public engine::CopyDestination {
public:
    explicit MadeDirectory(fs::path path) : path_(std::move(path)) {}
    platform::OsResult Open(platform::DirectoryHandle* opened) override {
        fs::create_directories(path_);
        return Os().openDirectory(path_.string().c_str(), opened) == platform::OsCode::OK ? platform::OsCode::OK
                                                                                          : platform::OsCode::FAILED;
    }

private:
    fs::path path_;
};

TEST_F(DeepChainTest, WalkCopyAndDeleteKeepFewHandlesOpen) {
    {
        testing::HandleCounter handles;
        const Counter counter = CountTree((Base() / "kette").string());
        EXPECT_EQ(counter.directories, CHAIN_LEVELS);
        EXPECT_EQ(counter.files, 1);
        EXPECT_EQ(counter.deepest, CHAIN_LEVELS);
        EXPECT_EQ(counter.troubles, 0);
        EXPECT_LE(handles.Most(), HANDLE_BOUND);
        EXPECT_EQ(handles.Open(), 0);
    }
    {
        testing::HandleCounter handles;
        engine::KeptRoot source;
        ASSERT_EQ(source.Open((Base() / "kette").string().c_str()), platform::OS_OK);
        MadeDirectory destination(Base() / "kopie");
        const engine::CopyCounts counts = engine::CopyInside(source.Handle(), destination, engine::CopyOptions());
        EXPECT_EQ(counts.copied, 1u);
        EXPECT_EQ(counts.failed, 0u);
        // No check for zero open handles here: source still holds its root until the block ends.
        EXPECT_LE(handles.Most(), HANDLE_BOUND);
    }
    const Counter copied = CountTree((Base() / "kopie").string());
    EXPECT_EQ(copied.directories, CHAIN_LEVELS);
    EXPECT_EQ(copied.files, 1);
    {
        testing::HandleCounter handles;
        engine::DeleteOptions options;
        options.removeDirectories = true;
        bool refused = false;
        const engine::DeleteCounts counts =
            engine::DeleteWithRoot((Base() / "kette").string().c_str(), options, &refused);
        EXPECT_TRUE(counts.AllGone());
        // 3,000 chain directories, the one file and "kette" itself make 3,002.
        EXPECT_EQ(counts.removed, static_cast<uint64_t>(CHAIN_LEVELS) + 2);
        EXPECT_LE(handles.Most(), HANDLE_BOUND);
        EXPECT_EQ(handles.Open(), 0);
    }
    EXPECT_FALSE(fs::exists(Base() / "kette"));
}

TEST(WideDirectory, AHundredThousandEntriesAreWalkedAndDeleted) {
    if (testing::UnderWine()) GTEST_SKIP() << "100,000 files take far too long to make and delete under wine";
    testing::TempDir temp;
    const fs::path directory = fs::path(temp.Path()) / "breit";
    fs::create_directories(directory);
    constexpr int ENTRIES = 100000;
    for (int i = 0; i < ENTRIES; ++i) testing::WriteFile(directory / ("f" + std::to_string(i)), "");
    // Counted before the HandleCounter exists, so this walk does not add to the peak checked
    // below.
    EXPECT_EQ(CountTree(directory.string()).files, ENTRIES);
    testing::HandleCounter handles;
    engine::KeptRoot root;
    ASSERT_EQ(root.Open(directory.string().c_str()), platform::OS_OK);
    const engine::DeleteCounts counts = engine::DeleteInside(root.Handle(), engine::DeleteOptions());
    // DeleteInside empties the root but leaves it standing, so the count is exactly the entries,
    // without one more for the directory.
    EXPECT_EQ(counts.removed, static_cast<uint64_t>(ENTRIES));
    EXPECT_TRUE(counts.AllGone());
    EXPECT_TRUE(fs::is_empty(directory));
    // One of the two is the root, opened after counting began.
    EXPECT_LE(handles.Most(), 2);
}

}  // namespace
}  // namespace quorva
