// Sums that would pass 2^64 - 1 stay there: two sparse files of 2^63 - 1
// bytes and three more bytes are no 1-byte total, by sizes or by units.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "quorva/content/content_total.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"

namespace quorva {
namespace {

TEST(SaturatedSum, TwoFilesOfTheLargestSizeSumToTheLargestTotal) {
    testing::TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder it is mounted on still
    // exists.
    testing::TmpfsMount mount(dir / "m", 1 << 20);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Reason();
    // The largest value of a signed 64-bit file size. Two such files make 2^64 - 2, and the 3
    // bytes of drei.bin bring that to 2^64 + 1, which would wrap to 1.
    const uint64_t largest = (uint64_t{1} << 63) - 1;
    std::error_code error;
    for (const char* name : {"eins.bin", "zwei.bin"}) {
        const std::string path = dir / (std::string("m/") + name);
        { std::ofstream(path.c_str()); }
        // Growing the file writes no data, so the huge size fits on the small mount.
        std::filesystem::resize_file(path, largest, error);
        ASSERT_FALSE(error) << name << ": " << error.message();
    }
    dir.AddFile("m/drei.bin", 3);
    for (const uint64_t unit : {uint64_t{0}, uint64_t{4096}}) {
        for (const unsigned threads : {1u, 3u}) {
            SCOPED_TRACE("unit " + std::to_string(unit) + ", threads " + std::to_string(threads));
            ContentOptions options;
            options.allocationUnit = unit;
            options.threads = threads;
            const ContentTotal total = SumContent((dir / "m").c_str(), options);
            EXPECT_EQ(total.files, 3u);
            EXPECT_EQ(total.bytes, ~uint64_t{0});
            // Without a unit nothing is added to allocated. In units of 4096 each large file
            // rounds up to 2^63, so the two alone already reach 2^64 and must stop at the maximum.
            EXPECT_EQ(total.allocated, unit == 0 ? 0 : ~uint64_t{0});
        }
    }
}

}  // namespace
}  // namespace quorva
