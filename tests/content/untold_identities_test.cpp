// File systems whose directory numbers tell nothing (a redirector or user-mode
// driver that gives every directory 0, FUSE without stable numbers that
// gives several the same), stood in for through the seam: the fit check
// counts every directory of them, takes none for a loop by its number
// alone, and where a loop cannot be told goes only so deep and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/platform/platform_facts.h"
#include "quorva/platform/system_calls.h"
#include "quorva/content/content_total.h"
#include "support/tree_fixture.h"
#include "support/scoped_system_calls.h"

namespace quorva {
namespace {

using testing::Tree;

// Every directory's status and batch read give the number set here (the
// device stays the real one).
class NumbersThatTellNothing {
public:
    explicit NumbersThatTellNothing(uint64_t number) {
        number_ = number;
        calls_->directoryStatus = [](platform::DirectoryHandle directory,
                                     platform::EntryStatus* status) -> platform::OsResult {
            const platform::OsResult code = platform::RealSystemCalls().directoryStatus(directory, status);
            status->identity = number_;
            status->identityHigh = 0;
            return code;
        };
        calls_->readDirectoryBatch = [](platform::DirectoryHandle directory, platform::DirectoryBatch* batch) {
            const platform::OsResult code = platform::RealSystemCalls().readDirectoryBatch(directory, batch);
            if (batch->identityRead) batch->identity = number_;
            return code;
        };
    }

private:
    testing::ScopedSystemCalls calls_;
    static uint64_t number_;
};
uint64_t NumbersThatTellNothing::number_ = 0;

struct LeftOut {
    std::vector<std::string> paths;
    std::vector<ContentLeftOut> why;
};

void Note(const char* path, ContentLeftOut why, const platform::NativeError&, void* context) {
    static_cast<LeftOut*>(context)->paths.push_back(path);
    static_cast<LeftOut*>(context)->why.push_back(why);
}

ContentTotal Sum(const std::string& path, unsigned threads, LeftOut* leftOut) {
    ContentOptions options;
    options.threads = threads;
    options.leftOut = Note;
    options.context = leftOut;
    return SumContent(path.c_str(), options);
}

TEST(UntoldIdentities, EveryDirectoryCountsWhenAllShareANumber) {
    const Tree tree({{"a.bin", 100}, {"d1/b.bin", 1000}, {"d1/e/c.bin", 5000}, {"d2/f.bin", 4000}, {"d2/g/h/", 0}});
    for (const uint64_t number : {uint64_t{0}, uint64_t{4711}}) {
        for (const unsigned threads : {1u, 4u}) {
            SCOPED_TRACE("number " + std::to_string(number) + ", threads " + std::to_string(threads));
            NumbersThatTellNothing numbers(number);
            LeftOut leftOut;
            const ContentTotal total = Sum(tree.Path(), threads, &leftOut);
            EXPECT_EQ(total.bytes, 10100u);
            EXPECT_EQ(total.files, 4u);
            EXPECT_EQ(total.directories, 6u);
            EXPECT_EQ(total.loops, 0u);
            EXPECT_TRUE(leftOut.paths.empty()) << leftOut.paths.front();
        }
    }
}

class UntoldChain : public ::testing::Test {
protected:
    static constexpr int LEVELS = static_cast<int>(UNTOLD_LOOP_DEPTH) + 2;
    void SetUp() override { ASSERT_EQ(testing::MakeDeepChain(tree_.Path(), "d", LEVELS, 5, false), LEVELS); }
    void TearDown() override { testing::RemoveDeepChain(tree_.Path(), "d", LEVELS, false); }
    std::string Level(size_t level) const {
        std::string path = tree_.Path();
        for (size_t i = 0; i < level; ++i) path += std::string(1, platform::PathSeparator()) + "d";
        return path;
    }
    Tree tree_{{{"oben.bin", 3}}};
};

// The walk stops UNTOLD_LOOP_DEPTH levels below the first directory it could
// not tell and names the first one it leaves out.
TEST_F(UntoldChain, WhereNoLoopCanBeToldTheWalkIsBoundedByDepthAndSaysSo) {
    {
        LeftOut leftOut;
        EXPECT_EQ(Sum(tree_.Path(), 1, &leftOut).bytes, 8u);
        EXPECT_TRUE(leftOut.paths.empty());
    }
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        NumbersThatTellNothing numbers(0);
        LeftOut leftOut;
        const ContentTotal total = Sum(tree_.Path(), threads, &leftOut);
        EXPECT_EQ(total.bytes, 3u);
        EXPECT_EQ(total.directories, UNTOLD_LOOP_DEPTH);
        EXPECT_EQ(total.loops, 1u);
        ASSERT_EQ(leftOut.paths.size(), 1u);
        EXPECT_EQ(leftOut.why[0], ContentLeftOut::TOO_DEEP);
        EXPECT_EQ(leftOut.paths[0], Level(UNTOLD_LOOP_DEPTH));
    }
}

}  // namespace
}  // namespace quorva
