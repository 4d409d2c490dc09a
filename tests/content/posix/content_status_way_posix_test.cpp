// The fit check's totals do not depend on how the status reads of its walk
// reach the kernel: in rings of many at once or one by one, on one thread or
// several, with directories of more files than a ring holds.
#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/posix/status_ring.h"
#include "quorva/content/content_total.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

class StatusWay {
public:
    explicit StatusWay(int way) { platform::posix::ForceStatusWay(way); }
    ~StatusWay() { platform::posix::ForceStatusWay(platform::posix::STATUS_AUTOMATIC); }
    StatusWay(const StatusWay&) = delete;
    StatusWay& operator=(const StatusWay&) = delete;
};

TEST(SumContent, SameTotalsWhetherStatusReadsAreBatchedOrOneByOne) {
    TempDir tree;
    uint64_t expected = 0;
    for (int d = 0; d < 12; ++d) {
        const int files = d == 0 ? 700 : 25;  // one directory far beyond a ring's size
        for (int f = 0; f < files; ++f) {
            const uint64_t size = static_cast<uint64_t>(d * 131 + f * 17) % 9000;
            tree.AddFile("baum/d" + std::to_string(d % 4) + "/e" + std::to_string(d) + "/f" + std::to_string(f), size);
            expected += size;
        }
    }
    for (int way : {platform::posix::STATUS_BATCHED, platform::posix::STATUS_ONE_BY_ONE}) {
        for (unsigned threads : {1u, 4u}) {
            SCOPED_TRACE("way " + std::to_string(way) + ", threads " + std::to_string(threads));
            StatusWay chosen(way);
            ContentOptions options;
            options.threads = threads;
            const ContentTotal total = SumContent((tree / "baum").c_str(), options);
            EXPECT_EQ(total.bytes, expected);
            EXPECT_EQ(total.files, 700u + 11u * 25u);
            EXPECT_EQ(total.directories, 1u + 4u + 12u);
            EXPECT_EQ(total.unreadable, 0u);
        }
    }
}

}  // namespace
}  // namespace quorva::testing
