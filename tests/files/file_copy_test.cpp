#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/file_copy_verified.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

using CopyFunction = std::function<int(const std::string&, const std::string&)>;

struct CopyOperation {
    const char* name;
    CopyFunction copy;  // with times and attributes
};

const std::vector<CopyOperation>& Operations() {
    static const std::vector<CopyOperation> operations = {
        {"CopyFileKeepTimes",
         [](const std::string& s, const std::string& d) { return CopyFileKeepTimes(s.c_str(), d.c_str()); }},
        {"CopyFileVerified",
         [](const std::string& s, const std::string& d) { return CopyFileVerified(s.c_str(), d.c_str(), 1, 1); }},
    };
    return operations;
}

// Counts the bytes the copies move, for the "each byte once" checks: the
// engine's one-file copy moves them in as few calls as the system allows.
struct DataCounter {
    static inline int calls = 0;
    static inline uint64_t bytes = 0;
    static inline int failAt = 0;  // the n-th call fails half way (0: none)
    static platform::OsResult Copy(platform::FileHandle from, platform::FileHandle to, uint64_t size, void* block,
                                   size_t blockBytes) {
        ++calls;
        if (calls == failAt) {
            (void)platform::RealSystemCalls().copyFileData(from, to, size / 2, block, blockBytes);
            return platform::OsCode::IO_ERROR;
        }
        bytes += size;
        return platform::RealSystemCalls().copyFileData(from, to, size, block, blockBytes);
    }
    static void Install(int failingCall = 0) {
        calls = 0;
        bytes = 0;
        failAt = failingCall;
        platform::Os().copyFileData = Copy;
    }
};

using FileCopyTest = FilesTest;

TEST_F(FileCopyTest, ChunkBoundariesCopyEveryByteOnce) {
    const std::vector<uint64_t> sizes = {0, 1, 9999, 10000, 10001, 20000, 99999, 100000, 100001, 250007};
    for (const CopyOperation& operation : Operations()) {
        for (uint64_t size : sizes) {
            const std::string label = std::string(operation.name) + " " + std::to_string(size);
            const std::string source = Path("source.bin");
            const std::string destination = Path("copy.bin");
            WriteBytes(source, PatternBytes(size, static_cast<unsigned>(size)));
            DataCounter::Install();
            EXPECT_EQ(operation.copy(source, destination), COPY_DONE) << label;
            platform::RestoreSystemCalls();
            EXPECT_EQ(ReadBytes(destination), PatternBytes(size, static_cast<unsigned>(size))) << label;
            EXPECT_EQ(DataCounter::bytes, size) << label;
        }
    }
}

TEST_F(FileCopyTest, TimesAndReadOnlyAreCarriedOver) {
    struct Times {
        int64_t access;
        int64_t write;
    };
    // Summer, winter, and before 1970.
    const std::vector<Times> cases = {{1183000000, 1182000000}, {1198000000, 1199000000}, {-300000000, -400000000}};
    for (const CopyOperation& operation : Operations()) {
        for (const Times& times : cases) {
            const std::string label = std::string(operation.name) + " " + std::to_string(times.write);
            const std::string source = Path("source.txt");
            const std::string destination = Path("copy.txt");
            WriteBytes(source, "timed");
            SetTimes(source, times.access, times.write);
            // Comes last, so that content and times are set while the file is still writable.
            SetReadOnlyBit(source, true);
            EXPECT_EQ(operation.copy(source, destination), COPY_DONE) << label;
            platform::DirectoryEntry original;
            platform::DirectoryEntry copy;
            ASSERT_TRUE(EntryOf(source, &original));
            ASSERT_TRUE(EntryOf(destination, &copy));
            EXPECT_EQ(copy.writeTime, times.write) << label;
            EXPECT_EQ(copy.accessTime, times.access) << label;
            // Where the platform reports no creation time there is nothing to compare.
            if (original.creationTime != platform::NO_TIME) {
                EXPECT_EQ(copy.creationTime, original.creationTime) << label;
            }
            EXPECT_NE(AttributesOf(destination) & platform::ATTRIBUTE_READONLY, 0u) << label;
            // The next round replaces the read-only copy.
            SetReadOnlyBit(source, false);
        }
        // The last copy took over the read-only bit; the next operation starts with a writable
        // destination.
        SetReadOnlyBit(Path("copy.txt"), false);
    }
}

// A fresh file's write time has a fraction of a second; the copy keeps it to
// the file time's 100 ns.
TEST_F(FileCopyTest, TimesAreCarriedToThePlatformsPrecision) {
    for (const CopyOperation& operation : Operations()) {
        WriteBytes(Path("fresh.txt"), "fresh");
        EXPECT_EQ(operation.copy(Path("fresh.txt"), Path("copy.txt")), COPY_DONE) << operation.name;
        std::string source = Path("fresh.txt");
        std::string copy = Path("copy.txt");
        // Goes through pointers so that both strings are changed in place: std::filesystem on
        // POSIX does not take a backslash as a separator.
        for (std::string* path : {&source, &copy}) {
            for (char& c : *path) {
                if (c == '\\') c = '/';
            }
        }
        const auto difference = std::filesystem::last_write_time(source) - std::filesystem::last_write_time(copy);
        // The copy's time may be cut down to a multiple of 100 ns but never rounded up. A source
        // ending in 789 ns gives a copy ending in 700, a difference of 89; rounding to 800 would
        // give -11 and fail here.
        EXPECT_GE(difference, std::chrono::nanoseconds(0)) << operation.name;
        EXPECT_LT(difference, std::chrono::nanoseconds(100)) << operation.name;
    }
}

TEST_F(FileCopyTest, VerifiedCopyCarriesOnlyWhatIsAskedFor) {
    const std::string source = Path("source.txt");
    WriteBytes(source, "plain");
    SetTimes(source, 1000000000, 1000000000);
    SetReadOnlyBit(source, true);
    // Without further arguments neither times nor attributes are carried. The source's time lies
    // far in the past, so a copy written now cannot have it by chance.
    EXPECT_EQ(CopyFileVerified(source.c_str(), Path("bare.txt").c_str()), COPY_DONE);
    platform::DirectoryEntry entry;
    ASSERT_TRUE(EntryOf(Path("bare.txt"), &entry));
    EXPECT_NE(entry.writeTime, 1000000000);
    EXPECT_EQ(AttributesOf(Path("bare.txt")) & platform::ATTRIBUTE_READONLY, 0u);

    // The third argument asks for the times alone; the read-only bit still stays behind.
    EXPECT_EQ(CopyFileVerified(source.c_str(), Path("timed.txt").c_str(), 1), COPY_DONE);
    ASSERT_TRUE(EntryOf(Path("timed.txt"), &entry));
    EXPECT_EQ(entry.writeTime, 1000000000);
    EXPECT_EQ(AttributesOf(Path("timed.txt")) & platform::ATTRIBUTE_READONLY, 0u);
}

TEST_F(FileCopyTest, AReadOnlyDestination) {
    for (const CopyOperation& operation : Operations()) {
        WriteBytes(Path("source.txt"), "new content");
        WriteBytes(Path("copy.txt"), "old");
        SetReadOnlyBit(Path("copy.txt"), true);
        EXPECT_EQ(operation.copy(Path("source.txt"), Path("copy.txt")), COPY_DONE) << operation.name;
        EXPECT_EQ(ReadBytes(Path("copy.txt")), "new content") << operation.name;
        EXPECT_EQ(AttributesOf(Path("copy.txt")) & platform::ATTRIBUTE_READONLY, 0u) << operation.name;
    }
    // Without its attributes the verified copy leaves a read-only destination
    // alone, whoever calls it (root too, whom the bit alone would not stop).
    SetReadOnlyBit(Path("copy.txt"), true);
    EXPECT_EQ(CopyFileVerified(Path("source.txt").c_str(), Path("copy.txt").c_str(), 1, 0), COPY_FAILED);
    EXPECT_EQ(ReadBytes(Path("copy.txt")), "new content");
}

TEST_F(FileCopyTest, HiddenAndSystemFilesWhereThePlatformKeepsThem) {
    if (!IsWindowsBuild()) GTEST_SKIP() << "POSIX keeps only the read-only bit";
    const uint32_t hiddenSystem = platform::ATTRIBUTE_HIDDEN | platform::ATTRIBUTE_SYSTEM;
    for (const CopyOperation& operation : Operations()) {
        WriteBytes(Path("source.txt"), "hidden");
        ASSERT_EQ(platform::Os().setAttributes(Path("source.txt").c_str(), hiddenSystem), platform::OS_OK);
        // An existing hidden destination is replaced as well.
        EXPECT_EQ(operation.copy(Path("source.txt"), Path("copy.txt")), COPY_DONE) << operation.name;
        EXPECT_EQ(operation.copy(Path("source.txt"), Path("copy.txt")), COPY_DONE) << operation.name;
        EXPECT_EQ(AttributesOf(Path("copy.txt")) & hiddenSystem, hiddenSystem) << operation.name;
        EXPECT_EQ(ReadBytes(Path("copy.txt")), "hidden") << operation.name;
        (void)platform::Os().setAttributes(Path("source.txt").c_str(), 0);
        (void)platform::Os().setAttributes(Path("copy.txt").c_str(), 0);
    }
}

TEST_F(FileCopyTest, AMissingSourceLeavesTheDestinationUntouched) {
    for (const CopyOperation& operation : Operations()) {
        WriteBytes(Path("copy.txt"), "untouched");
        SetReadOnlyBit(Path("copy.txt"), true);
        // Three ways to have no source file: the name is missing, its directory is missing, or the
        // path names a directory.
        for (const std::string& source : {Path("missing.txt"), Path("missing\\x.txt"), temp_.Path()}) {
            EXPECT_EQ(operation.copy(source, Path("copy.txt")), COPY_SOURCE_NOT_FOUND)
                << operation.name << " " << source;
            EXPECT_EQ(ReadBytes(Path("copy.txt")), "untouched") << operation.name;
        }
        SetReadOnlyBit(Path("copy.txt"), false);
    }
    // An overlong source counts as not found, whereas an overlong destination counts as a failed
    // copy.
    EXPECT_EQ(CopyFileKeepTimes(Path(std::string(620, 'm')).c_str(), Path("copy.txt").c_str()), COPY_SOURCE_NOT_FOUND);
}

TEST_F(FileCopyTest, ACopyOntoItselfFailsAndKeepsTheFile) {
    // The directory has to exist, because POSIX resolves "sub\..\self.txt" by really passing
    // through it.
    ASSERT_EQ(platform::Os().makeDirectory(Path("sub").c_str()), 0);
    for (const CopyOperation& operation : Operations()) {
        WriteBytes(Path("self.txt"), "kostbar");
        EXPECT_EQ(operation.copy(Path("self.txt"), Path("self.txt")), COPY_FAILED) << operation.name;
        // Comparing the two texts would not notice that this is the same file, and opening it for
        // writing would then empty the source.
        EXPECT_EQ(operation.copy(Path("self.txt"), Path("sub\\..\\self.txt")), COPY_FAILED)
            << operation.name << " under another spelling";
        EXPECT_EQ(ReadBytes(Path("self.txt")), "kostbar") << operation.name;
    }
}

TEST_F(FileCopyTest, AMissingDestinationDirectoryFailsWithShortPaths) {
    WriteBytes(Path("source.txt"), "x");
    for (const CopyOperation& operation : Operations()) {
        EXPECT_EQ(operation.copy(Path("source.txt"), Path("missing\\copy.txt")), COPY_FAILED) << operation.name;
        // Unlike CreateDirectoryPath, the copy does not make missing parents.
        EXPECT_FALSE(PathExists(Path("missing"))) << operation.name;
    }
    EXPECT_EQ(CopyFileKeepTimes(Path("source.txt").c_str(), Path(std::string(620, 'm')).c_str()), COPY_FAILED);
}

TEST_F(FileCopyTest, ExpectedSizeIsDemandedOfSourceAndCopy) {
    WriteBytes(Path("source.txt"), PatternBytes(12345));
    EXPECT_EQ(CopyFileVerified(Path("source.txt").c_str(), Path("copy.txt").c_str(), 1, 1, 12345), COPY_DONE);
    EXPECT_EQ(ReadBytes(Path("copy.txt")), PatternBytes(12345));
    // One byte short, one byte over, a negative size, and one whose low 32 bits are again 12345: a
    // comparison cut down to 32 bits would accept the last.
    for (int64_t wrong : std::vector<int64_t>{12344, 12346, -1, 12345 + (int64_t{1} << 32)}) {
        EXPECT_EQ(CopyFileVerified(Path("source.txt").c_str(), Path("wrong.txt").c_str(), 1, 1, wrong),
                  COPY_SOURCE_NOT_FOUND)
            << wrong;
        EXPECT_FALSE(PathExists(Path("wrong.txt"))) << "nothing opened or written, " << wrong;
    }
}

// The bytes stop half way: no partial copy under the final name, and an
// older file of that name stays whole.
TEST_F(FileCopyTest, AFailedWriteLeavesNoPartialCopy) {
    WriteBytes(Path("source.bin"), PatternBytes(350000));
    for (const CopyOperation& operation : Operations()) {
        for (const bool older : {false, true}) {
            if (older) WriteBytes(Path("copy.bin"), "older");
            DataCounter::Install(1);
            EXPECT_EQ(operation.copy(Path("source.bin"), Path("copy.bin")), COPY_FAILED) << operation.name;
            platform::RestoreSystemCalls();
            EXPECT_EQ(PathExists(Path("copy.bin")), older) << operation.name;
            if (older) {
                EXPECT_EQ(ReadBytes(Path("copy.bin")), "older") << operation.name;
            }
            (void)platform::Os().removeFile(Path("copy.bin").c_str());
        }
    }
    EXPECT_EQ(ReadBytes(Path("source.bin")), PatternBytes(350000));
}

TEST_F(FileCopyTest, AFailedCloseLeavesNoPartialCopy) {
    WriteBytes(Path("source.bin"), PatternBytes(1000));
    for (const CopyOperation& operation : Operations()) {
        static int closes;
        closes = 0;
        // The first close is the copy's, where what the system held back of
        // the writes is reported.
        platform::Os().closeFile = [](platform::FileHandle file) -> platform::OsResult {
            const platform::OsResult result = platform::RealSystemCalls().closeFile(file);
            return ++closes == 1 ? platform::OsCode::IO_ERROR : result;
        };
        EXPECT_EQ(operation.copy(Path("source.bin"), Path("copy.bin")), COPY_FAILED) << operation.name;
        platform::RestoreSystemCalls();
        EXPECT_FALSE(PathExists(Path("copy.bin"))) << operation.name;
    }
}

// The source is found, then gone before it is opened.
TEST_F(FileCopyTest, ASourceVanishingBeforeTheOpen) {
    for (const CopyOperation& operation : Operations()) {
        WriteBytes(Path("source.txt"), "here and gone");
        static std::string vanishing;
        vanishing = Path("source.txt");
        platform::Os().openFileOfPath = [](const char* path, const platform::EntryStatus* expected,
                                           platform::FileHandle* opened) -> platform::OsResult {
            if (vanishing == path) (void)platform::RealSystemCalls().removeFile(path);
            return platform::RealSystemCalls().openFileOfPath(path, expected, opened);
        };
        EXPECT_EQ(operation.copy(Path("source.txt"), Path("copy.txt")), COPY_FAILED) << operation.name;
        platform::RestoreSystemCalls();
        EXPECT_FALSE(PathExists(Path("copy.txt"))) << operation.name;
    }
}

TEST_F(FileCopyTest, NoWorkBlockNoCopy) {
    WriteBytes(Path("source.txt"), "x");
    // The copy must cope with getting no memory: it reports failure and leaves no empty
    // destination behind.
    platform::Os().allocateZeroed = [](size_t) -> void* { return nullptr; };
    EXPECT_EQ(CopyFileKeepTimes(Path("source.txt").c_str(), Path("copy.txt").c_str()), COPY_FAILED);
    platform::RestoreSystemCalls();
    EXPECT_FALSE(PathExists(Path("copy.txt")));
}

// Work blocks go back on every way out.
TEST_F(FileCopyTest, TheWorkBlockIsGivenBack) {
    static int taken;
    static int given;
    // Set here because the initial zero of a static holds only for the first run of the test in a
    // process.
    taken = given = 0;
    platform::Os().allocateZeroed = [](size_t bytes) {
        ++taken;
        return platform::RealSystemCalls().allocateZeroed(bytes);
    };
    platform::Os().freeBlock = [](void* block) {
        ++given;
        platform::RealSystemCalls().freeBlock(block);
    };
    WriteBytes(Path("source.txt"), PatternBytes(150000));
    EXPECT_EQ(CopyFileKeepTimes(Path("source.txt").c_str(), Path("copy.txt").c_str()), COPY_DONE);
    EXPECT_EQ(CopyFileKeepTimes(Path("source.txt").c_str(), Path("missing\\copy.txt").c_str()), COPY_FAILED);
    EXPECT_EQ(CopyFileKeepTimes(Path("missing.txt").c_str(), Path("copy.txt").c_str()), COPY_SOURCE_NOT_FOUND);
    // Only the balance counts: a way out that never took a block passes as well. The three calls
    // above cover success, a destination that cannot be opened and a missing source.
    EXPECT_EQ(taken, given);
}

}  // namespace
}  // namespace quorva::testing
