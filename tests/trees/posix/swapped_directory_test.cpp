// Another thread swaps a subdirectory of the tree for a link to a canary
// directory, again and again, while the tables' tree removal and purge run:
// the canary stays whole, whatever they meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/engine_fixture.h"
#include "support/link_swapper.h"
#include "support/tmpfs_mount.h"
#include "quorva/trees/directory_purge.h"
#include "quorva/trees/directory_tree_removal.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

constexpr int SUBDIRECTORIES = 4;

class SwappedDirectoryTest : public ::testing::Test {
protected:
    testing::LinkSwapper Swapper() const {
        return testing::LinkSwapper(canary_.Path(), testing::NumberedPlaces(Base(), Tree(), SUBDIRECTORIES));
    }
    void Clean() {
        std::error_code error;
        fs::remove_all(Tree(), error);
        for (int d = 0; d < SUBDIRECTORIES; ++d) fs::remove_all(Base() / ("beiseite" + std::to_string(d)), error);
    }
    // On a tmpfs where one can be mounted, which keeps the rounds quick.
    fs::path Base() const { return fs::path(temp_.Path()) / (volume_.Mounted() ? "volume" : ""); }
    fs::path Tree() const { return Base() / "baum"; }

    testing::TempDir temp_;
    testing::TmpfsMount volume_{temp_ / "volume", uint64_t{64} << 20};
    // Made after the volume, on it where there is one.
    const testing::Canary canary_{Base() / "kanarie"};
};

TEST_F(SwappedDirectoryTest, TreeRemovalNeverReachesThroughTheLink) {
    for (int round = 0; round < 150; ++round) {
        for (int d = 0; d < SUBDIRECTORIES; ++d) {
            for (int i = 0; i < 10; ++i) {
                fs::create_directories(Tree() / ("sub" + std::to_string(d)) / ("leer" + std::to_string(i)) / "tiefer");
            }
        }
        {
            const testing::LinkSwapper swapper = Swapper();
            (void)RemoveDirectoryTree(Tree().c_str());
        }
        ASSERT_TRUE(canary_.Whole()) << "round " << round;
        Clean();
    }
}

TEST_F(SwappedDirectoryTest, PurgeNeverReachesThroughTheLink) {
    for (int round = 0; round < 150; ++round) {
        for (int d = 0; d < SUBDIRECTORIES; ++d) {
            fs::create_directories(Tree() / ("sub" + std::to_string(d)));
            testing::WriteFile(Tree() / ("sub" + std::to_string(d)) / "f0", "x");
        }
        for (int i = 0; i < 40; ++i) testing::WriteFile(Tree() / ("f" + std::to_string(i)), "x");
        {
            const testing::LinkSwapper swapper = Swapper();
            EXPECT_EQ(PurgeDirectoryFiles(Tree().c_str()), 0);
        }
        ASSERT_TRUE(canary_.Whole()) << "round " << round;
        for (int i = 0; i < 40; ++i) ASSERT_FALSE(fs::exists(Tree() / ("f" + std::to_string(i)))) << round;
        Clean();
    }
}

}  // namespace
}  // namespace quorva
