// Another thread swaps a subdirectory of the tree for a link to a canary
// directory, again and again, while the tables' tree removal and purge run:
// the canary stays whole, whatever they meet.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "support/engine_fixture.h"
#include "support/tmpfs_mount.h"
#include "trees/directory_purge.h"
#include "trees/directory_tree_removal.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

constexpr int SUBDIRECTORIES = 4;

// Turns tree/sub<i> into a link to the canary and back, round after round,
// until it is told to stop (or the tree is gone).
class Swapper {
public:
    Swapper(const fs::path& base, const fs::path& tree) : thread_([this, base, tree] { Run(base, tree); }) {}
    ~Swapper() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run(const fs::path& base, const fs::path& tree) {
        std::error_code error;
        for (int i = 0; !stop_; ++i) {
            const fs::path victim = tree / ("sub" + std::to_string(i % SUBDIRECTORIES));
            const fs::path aside = base / ("beiseite" + std::to_string(i % SUBDIRECTORIES));
            fs::rename(victim, aside, error);
            if (error) continue;
            fs::create_directory_symlink(base / "kanarie", victim, error);
            std::this_thread::yield();
            fs::remove(victim, error);
            fs::rename(aside, victim, error);
        }
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class SwappedDirectoryTest : public ::testing::Test {
protected:
    // The canary holds what either call would take away through a link:
    // empty directories and files of the tree's own names.
    void SetUp() override {
        for (int i = 0; i < 10; ++i) {
            fs::create_directories(Base() / "kanarie" / ("leer" + std::to_string(i)));
            testing::WriteFile(Base() / "kanarie" / ("f" + std::to_string(i)), "k");
        }
        canary_ = testing::Snapshot(Base() / "kanarie");
    }
    void Clean() {
        std::error_code error;
        fs::remove_all(Tree(), error);
        for (int d = 0; d < SUBDIRECTORIES; ++d) fs::remove_all(Base() / ("beiseite" + std::to_string(d)), error);
    }
    // On a tmpfs where one can be mounted, which keeps the rounds quick.
    fs::path Base() const { return fs::path(temp_.path()) / (volume_.mounted() ? "volume" : ""); }
    fs::path Tree() const { return Base() / "baum"; }

    testing::TempDir temp_;
    testing::TmpfsMount volume_{temp_ / "volume", uint64_t{64} << 20};
    testing::TreeSnapshot canary_;
};

TEST_F(SwappedDirectoryTest, TreeRemovalNeverReachesThroughTheLink) {
    for (int round = 0; round < 150; ++round) {
        for (int d = 0; d < SUBDIRECTORIES; ++d) {
            for (int i = 0; i < 10; ++i) {
                fs::create_directories(Tree() / ("sub" + std::to_string(d)) / ("leer" + std::to_string(i)) / "tiefer");
            }
        }
        {
            Swapper swapper(Base(), Tree());
            (void)RemoveDirectoryTree(Tree().c_str());
        }
        ASSERT_EQ(testing::Snapshot(Base() / "kanarie"), canary_) << "round " << round;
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
            Swapper swapper(Base(), Tree());
            EXPECT_EQ(PurgeDirectoryFiles(Tree().c_str()), 0);
        }
        ASSERT_EQ(testing::Snapshot(Base() / "kanarie"), canary_) << "round " << round;
        for (int i = 0; i < 40; ++i) ASSERT_FALSE(fs::exists(Tree() / ("f" + std::to_string(i)))) << round;
        Clean();
    }
}

}  // namespace
}  // namespace quorva
