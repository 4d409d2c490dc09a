// Another thread swaps a directory of the tree for a link to a canary
// directory, again and again, while the tree is deleted: the canary stays
// whole, whatever the delete meets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quorva/engine/delete_walk.h"
#include "quorva/file_trees/tree_delete.h"
#include "support/engine_fixture.h"
#include "support/link_swapper.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

constexpr int SUBDIRECTORIES = 4;

TEST(SwappedDirectory, ADirectoryTurnedIntoALinkNeverLeadsTheDeleteOutside) {
    testing::TempDir temp;
    const fs::path base(temp.Path());
    const testing::Canary canary(base / "kanarie");

    for (int round = 0; round < 300; ++round) {
        const fs::path tree = base / "baum";
        for (int d = 0; d < SUBDIRECTORIES; ++d) {
            fs::create_directories(tree / ("sub" + std::to_string(d)) / "innen");
            for (int i = 0; i < 10; ++i) {
                testing::WriteFile(tree / ("sub" + std::to_string(d)) / "innen" / ("f" + std::to_string(i)), "x");
            }
        }
        {
            testing::LinkSwapper swapper(canary.Path(), testing::NumberedPlaces(base, tree, SUBDIRECTORIES));
            if (round % 2 == 0) {
                engine::DeleteOptions options;
                options.removeDirectories = true;
                bool refused = false;
                (void)engine::DeleteWithRoot(tree.c_str(), options, &refused);
            } else {
                (void)DeleteTree(tree.c_str(), 1, 0);
            }
        }
        ASSERT_TRUE(canary.Whole()) << "round " << round;
        std::error_code error;
        fs::remove_all(tree, error);
        for (int d = 0; d < SUBDIRECTORIES; ++d) fs::remove_all(base / ("beiseite" + std::to_string(d)), error);
    }
}

}  // namespace
}  // namespace quorva
