// Clearing a tree while another thread keeps replacing one of its
// directories by a link to a canary directory and back: whatever the
// clearing meets, nothing in the canary goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "quorva/scan/dir_scanner.h"
#include "quorva/scan/remove_empty_tree.h"
#include "support/tree_fixture.h"
#include "support/link_swapper.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::Writable;

constexpr int ROUNDS = 150;

void Fill(const fs::path& t, bool withFiles) {
    for (const char* sub : {"s/a/b", "s/c", "d"}) fs::create_directories(t / sub);
    if (!withFiles) return;
    for (const char* file : {"s/one.txt", "s/a/two.txt", "s/a/b/three.txt", "d/four.txt"})
        std::ofstream(t / file) << "x";
}

TEST(SwappedTree, ClearTreeAndRemoveEmptyTreeNeverReachTheCanary) {
    TempDir base;
    const fs::path root = base.Path();
    const testing::Canary canary(root / "canary");
    const fs::path t = root / "t";
    for (int round = 0; round < ROUNDS; ++round) {
        const bool clearing = round % 2 == 0;
        Fill(t, clearing);
        {
            testing::LinkSwapper swapper(canary.Path(), {{t / "s", t / "s.aside"}});
            std::vector<char> dir = Writable(t.string());
            if (clearing) {
                DirScanner scanner;
                scanner.ClearTree(dir.data(), round % 4 == 0);
            } else {
                RemoveEmptyTree(dir.data());
            }
        }
        ASSERT_TRUE(canary.Whole()) << "round " << round;
        std::error_code ignored;
        fs::remove(root / "t/s.aside", ignored);
        if (fs::is_symlink(t / "s")) fs::remove(t / "s");
        fs::remove_all(t, ignored);
    }
}

}  // namespace
}  // namespace quorva
