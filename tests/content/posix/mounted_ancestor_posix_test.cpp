// Reading walks enter mount points like every other directory and refuse
// only a loop: a bind mount of an ancestor inside the tree shows the
// ancestor's device and identity, and is not entered again. What they count
// is the tree without the loop's repetition.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "quorva/content/content_total.h"
#include "quorva/scan/dir_scanner.h"
#include "support/tree_fixture.h"
#include "support/bind_mount.h"

namespace quorva {
namespace {

using testing::BindMount;
using testing::Tree;
using testing::Writable;

// t: f1 (10 bytes), a/f2 (20), a/loop -> t itself, a/b/f3 (30), elsewhere ->
// other (g, 40 bytes).
class MountedAncestor : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "bind mounts need root";
        loop_ = std::make_unique<BindMount>(tree_ / "t", tree_ / "t/a/loop");
        elsewhere_ = std::make_unique<BindMount>(tree_ / "other", tree_ / "t/elsewhere");
        if (!loop_->Mounted() || !elsewhere_->Mounted()) GTEST_SKIP() << "cannot bind-mount here";
    }
    // Unmounted before the tree goes.
    void TearDown() override {
        elsewhere_.reset();
        loop_.reset();
    }
    std::string T() const { return tree_ / "t"; }

    Tree tree_{{{"t/f1", 10}, {"t/a/f2", 20}, {"t/a/b/f3", 30}, {"other/g", 40}}};
    std::unique_ptr<BindMount> loop_;
    std::unique_ptr<BindMount> elsewhere_;
};

void NoteLoop(const char* path, ContentLeftOut why, const platform::NativeError&, void* context) {
    if (why == ContentLeftOut::LOOP) static_cast<std::vector<std::string>*>(context)->push_back(path);
}

TEST_F(MountedAncestor, FitCheckSumsTheTreeOnce) {
    for (const unsigned threads : {1u, 4u}) {
        ContentOptions options;
        options.threads = threads;
        std::vector<std::string> loops;
        options.leftOut = NoteLoop;
        options.context = &loops;
        const ContentTotal total = SumContent(T().c_str(), options);
        // The loop left out is named.
        EXPECT_EQ(total.loops, 1u) << threads;
        EXPECT_EQ(loops, std::vector<std::string>{T() + "/a/loop"}) << threads;
        EXPECT_EQ(total.files, 4u) << threads;
        EXPECT_EQ(total.bytes, 100u) << threads;
        // t, a, a/b, elsewhere; the loop is not read.
        EXPECT_EQ(total.directories, 4u) << threads;
        EXPECT_EQ(total.unreadable, 0u) << threads;
    }
}

TEST_F(MountedAncestor, ScannerWalksTakeTheTreeOnce) {
    struct Case {
        const char* what;
        std::function<int(DirScanner&, char*)> run;
        int expected;
        double size;
    };
    const std::vector<Case> cases = {
        {"CountFilesInTree", [](DirScanner& s, char* d) { return s.CountFilesInTree(d); }, 4, 100.0},
        {"ListFilesInTree", [](DirScanner& s, char* d) { return s.ListFilesInTree(d); }, 4, 100.0},
        // a, a\b, a\loop (listed, not entered), elsewhere.
        {"ListDirectoriesInTree", [](DirScanner& s, char* d) { return s.ListDirectoriesInTree(d); }, 4, 0.0},
        {"ListTree", [](DirScanner& s, char* d) { return s.ListTree(d); }, 8, 100.0},
    };
    for (const Case& c : cases) {
        DirScanner scanner;
        std::vector<char> dir = Writable(T());
        EXPECT_EQ(c.run(scanner, dir.data()), c.expected) << c.what;
        EXPECT_EQ(scanner.totalSize, c.size) << c.what;
    }
}

}  // namespace
}  // namespace quorva
