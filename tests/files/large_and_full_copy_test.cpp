#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/file_copy_verified.h"
#include "support/files_fixture.h"
#include "support/tmpfs_mount.h"

namespace quorva::testing {
namespace {

using LargeAndFullCopyTest = FilesTest;

// The standard streams and std::remove get the path directly, and on POSIX a backslash there is an
// ordinary character of a name, not a separator.
std::string Slashes(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

void WriteAt(const std::string& path, uint64_t offset, const std::string& bytes) {
    // Opening for reading and writing keeps the existing content; with out alone the stream would
    // truncate the file.
    std::fstream file(Slashes(path), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT here leaves only this function, while the calling test goes on.
    ASSERT_TRUE(file.good()) << path << " at " << offset;
}

std::string ReadAt(const std::string& path, uint64_t offset, size_t length) {
    std::ifstream file(Slashes(path), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(length, '\0');
    file.read(&bytes[0], static_cast<std::streamsize>(length));
    // The text is cut to what was really read, so a copy that ends early gives a shorter string
    // and not one padded with zeros.
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

// 5 GiB: the low 32 bits of the size are 1 GiB, so a copy that believed them
// would stop a fifth of the way.
TEST_F(LargeAndFullCopyTest, FilesOfFourGibibytesAndMoreCopyWhole) {
    const uint64_t size = uint64_t{5} << 30;
    temp_.AddFile("huge.bin", size);
    ASSERT_EQ(SizeOf(Path("huge.bin")), size);
    const std::vector<std::pair<uint64_t, std::string>> marks = {{0, "start"},
                                                                 {(uint64_t{1} << 30) - 2, "low 32 bits end here"},
                                                                 {(uint64_t{4} << 30) + 3, "past 4 GiB"},
                                                                 {size - 4, "end!"}};
    for (const auto& mark : marks) WriteAt(Path("huge.bin"), mark.first, mark.second);

    EXPECT_EQ(CopyFileKeepTimes(Path("huge.bin").c_str(), Path("keep.bin").c_str()), COPY_DONE);
    EXPECT_EQ(SizeOf(Path("keep.bin")), size);
    for (const auto& mark : marks) {
        EXPECT_EQ(ReadAt(Path("keep.bin"), mark.first, mark.second.size()), mark.second) << mark.first;
    }
    (void)std::remove(Slashes(Path("keep.bin")).c_str());

    // The whole size is the expected size; its low 32 bits are not.
    EXPECT_EQ(CopyFileVerified(Path("huge.bin").c_str(), Path("verified.bin").c_str(), 1, 1,
                               static_cast<int64_t>(size & 0xFFFFFFFFu)),
              COPY_SOURCE_NOT_FOUND);
    EXPECT_FALSE(PathExists(Path("verified.bin")));
    EXPECT_EQ(
        CopyFileVerified(Path("huge.bin").c_str(), Path("verified.bin").c_str(), 1, 1, static_cast<int64_t>(size)),
        COPY_DONE);
    EXPECT_EQ(SizeOf(Path("verified.bin")), size);
    for (const auto& mark : marks) {
        EXPECT_EQ(ReadAt(Path("verified.bin"), mark.first, mark.second.size()), mark.second) << mark.first;
    }
}

TEST_F(LargeAndFullCopyTest, AFullDiskLeavesNoCopy) {
    if (IsWindowsBuild()) GTEST_SKIP() << "a small volume needs a mount";
    TmpfsMount mount(Path("small"), 1 << 20);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Reason();
    WriteBytes(Path("source.bin"), PatternBytes(3 << 20));
    WriteBytes(Path("small\\fits.bin"), PatternBytes(300000));
    EXPECT_EQ(CopyFileKeepTimes(Path("source.bin").c_str(), Path("small\\copy.bin").c_str()), COPY_FAILED);
    EXPECT_FALSE(PathExists(Path("small\\copy.bin")));
    EXPECT_EQ(CopyFileVerified(Path("source.bin").c_str(), Path("small\\copy.bin").c_str(), 1, 1), COPY_FAILED);
    EXPECT_FALSE(PathExists(Path("small\\copy.bin")));
    // An older destination stays whole: the copy that does not fit beside it
    // never replaces it.
    WriteBytes(Path("small\\old.bin"), "old");
    for (int verified = 0; verified < 2; ++verified) {
        const int result = verified != 0
                               ? CopyFileVerified(Path("source.bin").c_str(), Path("small\\old.bin").c_str(), 1, 1)
                               : CopyFileKeepTimes(Path("source.bin").c_str(), Path("small\\old.bin").c_str());
        EXPECT_EQ(result, COPY_FAILED) << verified;
        EXPECT_EQ(ReadBytes(Path("small\\old.bin")), "old") << verified;
    }
    // Within the volume the bytes move inside the kernel; its refusal counts the same.
    WriteBytes(Path("small\\inside.bin"), PatternBytes(600000));
    for (int verified = 0; verified < 2; ++verified) {
        const int result = verified != 0
                               ? CopyFileVerified(Path("small\\inside.bin").c_str(), Path("small\\twin.bin").c_str())
                               : CopyFileKeepTimes(Path("small\\inside.bin").c_str(), Path("small\\twin.bin").c_str());
        EXPECT_EQ(result, COPY_FAILED) << verified;
        EXPECT_FALSE(PathExists(Path("small\\twin.bin"))) << verified;
    }
    (void)std::remove(Slashes(Path("small\\inside.bin")).c_str());
    // What fits still copies.
    EXPECT_EQ(CopyFileKeepTimes(Path("small\\fits.bin").c_str(), Path("small\\fits2.bin").c_str()), COPY_DONE);
    EXPECT_EQ(ReadBytes(Path("small\\fits2.bin")), PatternBytes(300000));
}

// The new copy fits the volume alone, but not beside the older file it
// replaces: the copy fails and the older file stays whole.
TEST_F(LargeAndFullCopyTest, ACopyThatNeedsTheRoomOfBothLeavesTheOlderFileWhole) {
    if (IsWindowsBuild()) GTEST_SKIP() << "a small volume needs a mount";
    TmpfsMount mount(Path("small"), 1 << 20);
    if (!mount.Mounted()) GTEST_SKIP() << mount.Reason();
    WriteBytes(Path("source.bin"), PatternBytes(600000, 5));
    WriteBytes(Path("small\\old.bin"), PatternBytes(600000, 6));
    EXPECT_EQ(CopyFileKeepTimes(Path("source.bin").c_str(), Path("small\\old.bin").c_str()), COPY_FAILED);
    EXPECT_EQ(ReadBytes(Path("small\\old.bin")), PatternBytes(600000, 6));
    EXPECT_EQ(CopyFileVerified(Path("source.bin").c_str(), Path("small\\old.bin").c_str()), COPY_FAILED);
    EXPECT_EQ(ReadBytes(Path("small\\old.bin")), PatternBytes(600000, 6));
    // Alone it fits.
    (void)std::remove(Slashes(Path("small\\old.bin")).c_str());
    EXPECT_EQ(CopyFileKeepTimes(Path("source.bin").c_str(), Path("small\\old.bin").c_str()), COPY_DONE);
    EXPECT_EQ(ReadBytes(Path("small\\old.bin")), PatternBytes(600000, 5));
}

}  // namespace
}  // namespace quorva::testing
