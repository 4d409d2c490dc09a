// Clearing a tree while another thread keeps replacing one of its
// directories by a link to a canary directory and back: whatever the
// clearing meets, nothing in the canary goes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scan/dir_scanner.h"
#include "scan/remove_empty_tree.h"
#include "scan/tree_fixture.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::Writable;

constexpr int ROUNDS = 150;

class Swapper {
public:
    Swapper(const fs::path& directory, const fs::path& canary) : directory_(directory), canary_(canary) {
        aside_ = directory.string() + ".aside";
        thread_ = std::thread([this] { Run(); });
    }
    ~Swapper() {
        stop_ = true;
        thread_.join();
    }

private:
    void Run() {
        while (!stop_) {
            // Put the real directory aside, a link in its place, then back.
            if (rename(directory_.c_str(), aside_.c_str()) != 0) continue;
            if (symlink(canary_.c_str(), directory_.c_str()) == 0) {
                std::this_thread::yield();
                unlink(directory_.c_str());
            }
            (void)rename(aside_.c_str(), directory_.c_str());
            std::this_thread::yield();
        }
    }

    fs::path directory_;
    fs::path canary_;
    std::string aside_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void Fill(const fs::path& t, bool withFiles) {
    for (const char* sub : {"s/a/b", "s/c", "d"}) fs::create_directories(t / sub);
    if (!withFiles) return;
    for (const char* file : {"s/one.txt", "s/a/two.txt", "s/a/b/three.txt", "d/four.txt"}) std::ofstream(t / file) << "x";
}

TEST(SwappedTree, ClearTreeAndRemoveEmptyTreeNeverReachTheCanary) {
    TempDir base;
    const fs::path root = base.Path();
    const fs::path canary = root / "canary";
    fs::create_directories(canary / "empty/deeper");
    std::ofstream(canary / "precious.txt") << "precious";
    const fs::path t = root / "t";
    for (int round = 0; round < ROUNDS; ++round) {
        const bool clearing = round % 2 == 0;
        Fill(t, clearing);
        {
            Swapper swapper(t / "s", canary);
            std::vector<char> dir = Writable(t.string());
            if (clearing) {
                DirScanner scanner;
                scanner.ClearTree(dir.data(), round % 4 == 0);
            } else {
                RemoveEmptyTree(dir.data());
            }
        }
        ASSERT_TRUE(fs::exists(canary / "precious.txt")) << "round " << round;
        ASSERT_TRUE(fs::exists(canary / "empty/deeper")) << "round " << round;
        std::error_code ignored;
        fs::remove(root / "t/s.aside", ignored);
        if (fs::is_symlink(t / "s")) fs::remove(t / "s");
        fs::remove_all(t, ignored);
    }
}

}  // namespace
}  // namespace quorva
