// Another thread swaps a directory of the tree for a link to a canary
// directory, again and again, while the tree is deleted: the canary stays
// whole, whatever the delete meets.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/delete_walk.h"
#include "support/engine_fixture.h"
#include "file_trees/tree_delete.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

TEST(SwappedDirectory, ADirectoryTurnedIntoALinkNeverLeadsTheDeleteOutside) {
    testing::TempDir temp;
    const fs::path base(temp.path());
    fs::create_directories(base / "kanarie/innen");
    for (int i = 0; i < 20; ++i) testing::WriteFile(base / "kanarie/innen" / ("k" + std::to_string(i)), "k");
    const testing::TreeSnapshot canary = testing::Snapshot(base / "kanarie");

    for (int round = 0; round < 300; ++round) {
        const fs::path tree = base / "baum";
        for (int d = 0; d < 4; ++d) {
            fs::create_directories(tree / ("sub" + std::to_string(d)) / "innen");
            for (int i = 0; i < 10; ++i) {
                testing::WriteFile(tree / ("sub" + std::to_string(d)) / "innen" / ("f" + std::to_string(i)), "x");
            }
        }
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            std::error_code error;
            for (int i = 0; !stop; ++i) {
                const fs::path victim = tree / ("sub" + std::to_string(i % 4));
                const fs::path aside = base / ("beiseite" + std::to_string(i % 4));
                fs::rename(victim, aside, error);
                if (error) continue;
                fs::create_directory_symlink(base / "kanarie", victim, error);
                std::this_thread::yield();
                fs::remove(victim, error);
                fs::rename(aside, victim, error);
            }
        });
        if (round % 2 == 0) {
            engine::DeleteOptions options;
            options.removeDirectories = true;
            bool refused = false;
            (void)engine::DeleteWithRoot(tree.c_str(), options, &refused);
        } else {
            (void)DeleteTree(tree.c_str(), 1, 0);
        }
        stop = true;
        swapper.join();
        ASSERT_EQ(testing::Snapshot(base / "kanarie"), canary) << "round " << round;
        std::error_code error;
        fs::remove_all(tree, error);
        for (int d = 0; d < 4; ++d) fs::remove_all(base / ("beiseite" + std::to_string(d)), error);
    }
}

}  // namespace
}  // namespace quorva
