/*
 * Exercises CopyFileKeepTimes where the source path, the destination path or both are long,
 * checking result codes, content, times and the read-only bit. Several tests replace entries in
 * the process-wide table behind platform::Os() with captureless lambdas, which count, refuse or
 * cut short a call and pass the rest on to RealSystemCalls(). A replacement stays in force until
 * RestoreSystemCalls(), so tests install it after preparing their files and restore the table
 * before the final look at the destination. The working directory is shared by the whole process
 * too, and the relative-path test puts it back itself.
 */
#include <string>
#include <vector>

#include "quorva/files/file_copy_keep_times.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

using LongPathCopyTest = FilesTest;

// The bytes moved and the opens of the source: each byte moves once and the
// source is opened once, whichever paths are long.
struct Counts {
    // The counters are static because the lambdas assigned to the table capture nothing and can
    // reach only static state. They also outlive RestoreSystemCalls().
    static inline uint64_t bytes = 0;
    static inline int opens = 0;
    static void Install() {
        bytes = 0;
        opens = 0;
        platform::Os().copyFileData = [](platform::FileHandle from, platform::FileHandle to, uint64_t size, void* block,
                                         size_t blockBytes) -> platform::OsResult {
            // Adds the size asked for, before the real call runs, so a failed or repeated transfer
            // would count as well.
            bytes += size;
            return platform::RealSystemCalls().copyFileData(from, to, size, block, blockBytes);
        };
        platform::Os().openFileOfPath = [](const char* path, const platform::EntryStatus* expected,
                                           platform::FileHandle* opened) -> platform::OsResult {
            // Counts attempts, not successes: a failed open followed by a retry gives 2.
            ++opens;
            return platform::RealSystemCalls().openFileOfPath(path, expected, opened);
        };
    }
};

TEST_F(LongPathCopyTest, EveryCombinationOfShortAndLongPaths) {
    struct Case {
        size_t sourceLength;  // 0: a short path
        size_t destinationLength;
    };
    // Lengths 255 and 256 sit on either side of the limit, tried on each side alone and on both
    // together; 300 lies well beyond it.
    const std::vector<Case> cases = {
        {255, 0}, {256, 0}, {300, 0}, {0, 255}, {0, 256}, {0, 300}, {255, 255}, {256, 256}, {300, 290},
    };
    const uint64_t size = 250001;
    int n = 0;
    for (const Case& c : cases) {
        // The tag takes the old n and the pattern below the new one: the first case uses files
        // tagged 0 and pattern 1. n then stays put, so the comparison at the end rebuilds the same
        // bytes.
        const std::string tag = std::to_string(n++);
        const std::string label = std::to_string(c.sourceLength) + " -> " + std::to_string(c.destinationLength);
        const std::string source =
            c.sourceLength == 0 ? Path("s" + tag + ".bin") : PathOfLength(c.sourceLength, "s" + tag);
        const std::string destination =
            c.destinationLength == 0 ? Path("d" + tag + ".bin") : PathOfLength(c.destinationLength, "d" + tag, 150);
        WriteBytes(source, PatternBytes(size, n));
        // Access time first, write time second. The two differ so that a copy that swaps them, or
        // sets both from one, is caught.
        SetTimes(source, 1100000000, 1000000000);
        SetReadOnlyBit(source, true);
        // An existing, longer destination is replaced entirely, never extended.
        WriteBytes(destination, PatternBytes(size + 5000, 99));
        // Zeroes the counters for this case, and comes after the setup so that nothing done there
        // is counted.
        Counts::Install();
        EXPECT_EQ(CopyFileKeepTimes(source.c_str(), destination.c_str()), COPY_DONE) << label;
        EXPECT_EQ(Counts::bytes, size) << "each byte is read and written once, " << label;
        EXPECT_EQ(Counts::opens, 1) << label;
        platform::RestoreSystemCalls();
        // Times first: reading the copy may move its access time.
        platform::DirectoryEntry entry;
        ASSERT_TRUE(EntryOf(destination, &entry)) << label;
        EXPECT_EQ(entry.writeTime, 1000000000) << label;
        EXPECT_EQ(entry.accessTime, 1100000000) << label;
        EXPECT_EQ(ReadBytes(destination), PatternBytes(size, n)) << label;
        EXPECT_NE(AttributesOf(destination) & platform::ATTRIBUTE_READONLY, 0u) << label;
    }
}

TEST_F(LongPathCopyTest, EmptySourceBetweenLongPaths) {
    const std::string source = PathOfLength(280, "src");
    const std::string destination = PathOfLength(270, "dst", 150);
    WriteBytes(source, "");
    SetTimes(source, 1000000000, 1000000000);
    // No destination exists beforehand, so a copy of zero bytes still has to create the file and
    // give it the source's write time.
    EXPECT_EQ(CopyFileKeepTimes(source.c_str(), destination.c_str()), COPY_DONE);
    EXPECT_TRUE(PathExists(destination));
    EXPECT_EQ(SizeOf(destination), 0u);
    platform::DirectoryEntry entry;
    ASSERT_TRUE(EntryOf(destination, &entry));
    EXPECT_EQ(entry.writeTime, 1000000000);
}

TEST_F(LongPathCopyTest, ALongDestinationGetsItsMissingDirectory) {
    WriteBytes(Path("source.txt"), "into a new directory");
    // The part below the test folder alone has 4 + 140 + 1 + 120 + 4 = 269 characters, while no
    // single name exceeds 124. Two directory levels are missing, not just one.
    const std::string destination = Path("new\\" + std::string(140, 'n') + "\\" + std::string(120, 'm') + ".txt");
    ASSERT_GE(destination.size(), 256u);
    EXPECT_EQ(CopyFileKeepTimes(Path("source.txt").c_str(), destination.c_str()), COPY_DONE);
    EXPECT_EQ(ReadBytes(destination), "into a new directory");
}

// Short paths beside a long one stay relative to the caller's directory.
TEST_F(LongPathCopyTest, RelativeShortPathsBesideALongOne) {
    const std::string source = PathOfLength(300, "src");
    WriteBytes(source, "relative");
    char saved[4096] = {};
    (void)platform::Os().getWorkingDirectory(saved, sizeof(saved));
    ASSERT_EQ(platform::Os().changeDirectory(temp_.Path().c_str()), 0);
    // The relative name must resolve against the test folder, even if the copy changes directory
    // to reach the long source. The second copy then reads this file by the same relative name.
    EXPECT_EQ(CopyFileKeepTimes(source.c_str(), "relative.txt"), COPY_DONE);
    const std::string back = PathOfLength(290, "back", 150);
    EXPECT_EQ(CopyFileKeepTimes("relative.txt", back.c_str()), COPY_DONE);
    char current[4096] = {};
    (void)platform::Os().getWorkingDirectory(current, sizeof(current));
    // The copies must leave the caller's working directory as they found it. These checks are
    // EXPECTs, so a failure still reaches the call that returns to the saved directory.
    EXPECT_EQ(std::string(current), temp_.Path());
    (void)platform::Os().changeDirectory(saved);
    EXPECT_EQ(ReadBytes(Path("relative.txt")), "relative");
    EXPECT_EQ(ReadBytes(back), "relative");
}

TEST_F(LongPathCopyTest, DirectoriesThatCannotBeEntered) {
    const std::string source = PathOfLength(300, "src");
    const std::string destination = PathOfLength(300, "dst", 150);
    WriteBytes(source, "locked");
    static std::string locked;
    platform::Os().changeDirectory = [](const char* directory) -> platform::OsResult {
        // Only a directory text identical to locked is refused; the same directory spelled
        // differently would get through.
        if (locked == directory) return platform::OsCode::FAILED;
        return platform::RealSystemCalls().changeDirectory(directory);
    };
    locked = PathDirectory(source.c_str());
    EXPECT_EQ(CopyFileKeepTimes(source.c_str(), destination.c_str()), COPY_SOURCE_NOT_FOUND);
    EXPECT_FALSE(PathExists(destination));
    locked = PathDirectory(destination.c_str());
    EXPECT_EQ(CopyFileKeepTimes(source.c_str(), destination.c_str()), COPY_FAILED);
    // short.txt does not exist yet: a missing source is reported ahead of the destination that
    // cannot be entered. Once the file is written, the same call gives COPY_FAILED.
    EXPECT_EQ(CopyFileKeepTimes(Path("short.txt").c_str(), destination.c_str()), COPY_SOURCE_NOT_FOUND);
    WriteBytes(Path("short.txt"), "short");
    EXPECT_EQ(CopyFileKeepTimes(Path("short.txt").c_str(), destination.c_str()), COPY_FAILED);
    platform::RestoreSystemCalls();
    EXPECT_FALSE(PathExists(destination));
}

TEST_F(LongPathCopyTest, AFailedWriteBetweenLongPathsLeavesNothing) {
    const std::string source = PathOfLength(300, "src");
    const std::string destination = PathOfLength(300, "dst", 150);
    WriteBytes(source, PatternBytes(300000));
    // Half the bytes are written before the device gives up.
    platform::Os().copyFileData = [](platform::FileHandle from, platform::FileHandle to, uint64_t size, void* block,
                                     size_t blockBytes) -> platform::OsResult {
        (void)platform::RealSystemCalls().copyFileData(from, to, size / 2, block, blockBytes);
        // Fails whatever the real call returned, after up to 150000 of the 300000 bytes were
        // really written, so the copy has partial output to clear away.
        return platform::OsCode::IO_ERROR;
    };
    EXPECT_EQ(CopyFileKeepTimes(source.c_str(), destination.c_str()), COPY_FAILED);
    platform::RestoreSystemCalls();
    EXPECT_FALSE(PathExists(destination));
}

}  // namespace
}  // namespace quorva::testing
