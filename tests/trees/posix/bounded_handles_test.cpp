// The tree removal on trees no path text could walk: a chain of 3,000
// levels and 100,000 directories in one, each with few directory handles
// open at once. Both are made on a tmpfs where one can be mounted: a disk
// journal takes a millisecond or so per directory removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "quorva/engine/delete_walk.h"
#include "support/engine_fixture.h"
#include "quorva/engine/handle_chain.h"
#include "quorva/platform/handle_owners.h"
#include "support/tmpfs_mount.h"
#include "quorva/platform/system_calls.h"
#include "quorva/trees/directory_tree_removal.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using platform::Os;

platform::NameToken Token(const std::string& name) {
    return platform::NameToken{name.data(), static_cast<uint16_t>(name.size())};
}

// The chain's levels held open, the root and its parent, and a reopen's
// passing handles.
constexpr int HANDLE_BOUND = static_cast<int>(engine::DEFAULT_OPEN_LEVELS) + 8;

// Whatever a failed case leaves of the chain goes by handles too: no path
// call reaches its deep levels.
struct ChainCleanup {
    std::string text;
    ~ChainCleanup() {
        engine::DeleteOptions options;
        options.removeDirectories = true;
        bool refused = false;
        (void)engine::DeleteWithRoot(text.c_str(), options, &refused);
    }
};

TEST(RemoveDirectoryTreeBounded, AChainOfThreeThousandLevels) {
    testing::TempDir temp;
    const testing::TmpfsMount volume(temp / "volume", uint64_t{64} << 20);
    const fs::path chain = fs::path(temp.Path()) / (volume.Mounted() ? "volume/kette" : "kette");
    fs::create_directories(chain);
    const ChainCleanup cleanup{chain.string()};
    // Made by handles: the chain's path is longer than any path call takes.
    {
        platform::OwnedDirectory directory;
        ASSERT_EQ(Os().openDirectory(chain.c_str(), directory.Receive()), platform::OS_OK);
        const std::string name = "d";
        for (int level = 0; level < 3000; ++level) {
            ASSERT_EQ(Os().makeDirectoryAt(directory.Get(), Token(name)), platform::OS_OK) << level;
            platform::OwnedDirectory child;
            ASSERT_EQ(Os().openChildDirectory(directory.Get(), Token(name), child.Receive()), platform::OS_OK) << level;
            directory = std::move(child);
        }
    }

    testing::HandleCounter handles;
    EXPECT_EQ(RemoveDirectoryTree(chain.c_str()), 0);
    EXPECT_FALSE(fs::exists(chain));
    EXPECT_LE(handles.Most(), HANDLE_BOUND);
    EXPECT_EQ(handles.Open(), 0);
}

TEST(RemoveDirectoryTreeBounded, AHundredThousandDirectoriesInOne) {
    testing::TempDir temp;
    const testing::TmpfsMount volume(temp / "volume", uint64_t{256} << 20);
    if (!volume.Mounted()) GTEST_SKIP() << volume.Reason();
    const fs::path wide = fs::path(temp.Path()) / "volume/breit";
    fs::create_directories(wide);
    constexpr int ENTRIES = 100000;
    for (int i = 0; i < ENTRIES; ++i) fs::create_directory(wide / ("d" + std::to_string(i)));

    testing::HandleCounter handles;
    EXPECT_EQ(RemoveDirectoryTree(wide.c_str()), 0);
    EXPECT_FALSE(fs::exists(wide));
    EXPECT_LE(handles.Most(), 4);
    EXPECT_EQ(handles.Open(), 0);
}

}  // namespace
}  // namespace quorva
