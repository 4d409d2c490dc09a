// A tree walk under a tight descriptor limit, most of it held by the rest of
// the process: the chain keeps no more levels open than the limit allows and
// reopens a level it could not open for want of a descriptor, never drops it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "quorva/scan/dir_scanner.h"
#include "support/tree_fixture.h"

namespace quorva {
namespace {

using testing::Tree;

// The soft limit lowered for one scope, with all but a few of its
// descriptors taken, and everything given back on every way out.
class FewDescriptors {
public:
    FewDescriptors(rlim_t limit, int leftFree) {
        ok_ = getrlimit(RLIMIT_NOFILE, &saved_) == 0;
        struct rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        ok_ = ok_ && setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        if (!ok_) return;
        for (int descriptor; (descriptor = dup(STDIN_FILENO)) >= 0;) held_.push_back(descriptor);
        for (int i = 0; i < leftFree && !held_.empty(); ++i) {
            close(held_.back());
            held_.pop_back();
        }
    }
    ~FewDescriptors() {
        for (const int descriptor : held_) close(descriptor);
        if (ok_) setrlimit(RLIMIT_NOFILE, &saved_);
    }
    FewDescriptors(const FewDescriptors&) = delete;
    FewDescriptors& operator=(const FewDescriptors&) = delete;
    bool Ok() const { return ok_; }

private:
    struct rlimit saved_ {};
    bool ok_ = false;
    std::vector<int> held_;
};

TEST(DescriptorLimit, CountFilesInTreeCountsA200LevelChainUnder64Descriptors) {
    Tree tree({{"oben.bin", 1}});
    ASSERT_EQ(testing::MakeDeepChain(tree.Path(), "d", 200, 1, false), 200);
    int counted = 0;
    for (const int leftFree : {61, 6}) {
        SCOPED_TRACE("descriptors left free: " + std::to_string(leftFree));
        {
            FewDescriptors few(64, leftFree);
            ASSERT_TRUE(few.Ok());
            DirScanner counter;
            std::vector<char> dir = tree.Buffer();
            counted = counter.CountFilesInTree(dir.data());
        }
        EXPECT_EQ(counted, 2);
    }
    testing::RemoveDeepChain(tree.Path(), "d", 200, false);
}

}  // namespace
}  // namespace quorva
