#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "quorva/files/file_info.h"
#include "quorva/files/file_tests.h"
#include "quorva/files/find_data.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/calendar.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

class FileTestsTest : public FilesTest {
protected:
    void SetUp() override {
        // The base sets itself up first, as the lines below already use Path and temp_.
        FilesTest::SetUp();
        WriteBytes(Path("five.txt"), "12345");
        WriteBytes(Path("empty.txt"), "");
        temp_.AddDirectory("folder");
        // The size does not fit 16 bits: cut to that width, 70000 would come back as 4464.
        WriteBytes(Path("folder\\inner.bin"), std::string(70000, 'i'));
        WriteBytes(Path("readonly.txt"), "ro");
        SetReadOnlyBit(Path("readonly.txt"), true);
    }
};

TEST_F(FileTestsTest, ExistenceAndSizeOfEachKindOfPath) {
    // The paths are relative to the temporary directory. The size is 0 wherever no file is found,
    // which is also the answer for an empty file, so size alone cannot prove existence.
    struct Case {
        std::string relative;
        bool file;
        bool directory;
        uint32_t size;
    };
    const std::vector<Case> cases = {
        {"five.txt", true, false, 5},
        {"empty.txt", true, false, 0},
        {"readonly.txt", true, false, 2},
        {"folder", false, true, 0},
        {"folder\\inner.bin", true, false, 70000},
        {"missing.txt", false, false, 0},
        {"folder\\", false, false, 0},  // a trailing separator finds nothing
        {"folder\\.", false, false, 0},  // "." and ".." are no directories of their own
        {"folder\\..", false, false, 0},
        {"missing\\five.txt", false, false, 0},
        {"fi?e.txt", true, false, 5},  // a pattern answers for its first match
        {"*.bin", false, false, 0},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.relative);
        EXPECT_EQ(FileExists(path.c_str()), c.file) << c.relative;
        EXPECT_EQ(FileExistsLong(path.c_str()), c.file) << c.relative;
        EXPECT_EQ(DirectoryExists(path.c_str()), c.directory) << c.relative;
        // This skips the size only for a path that is a directory, here "folder"; paths that match
        // nothing are still checked for 0.
        if (c.file || !c.directory) {
            EXPECT_EQ(FileSize(path.c_str()), c.size) << c.relative;
        }
    }
}

TEST_F(FileTestsTest, DriveRootIsNoDirectoryOfItsOwn) {
    // A root is listed in no parent directory, so a search for its entry has nothing to find.
    EXPECT_FALSE(DirectoryExists("C:\\"));
    EXPECT_FALSE(FileExists("C:\\"));
}

TEST_F(FileTestsTest, WriteTimeAndDateTimeOfAFile) {
    const int64_t written = 1170000000;  // 2007-01-28 16:00:00 UTC
    // The access time lies 500 seconds before the write time, so returning the wrong one of the
    // two would show.
    SetTimes(Path("five.txt"), written - 500, written);
    EXPECT_EQ(FileWriteTime(Path("five.txt").c_str()), written);
    EXPECT_EQ(FileWriteTime(Path("missing.txt").c_str()), 0);

    DateTime expected;
    DateTimeFromTimeT(&expected, written);
    DateTime found;
    EXPECT_EQ(FileDateTime(Path("five.txt").c_str(), &found), 0);
    EXPECT_EQ(std::memcmp(&found, &expected, sizeof(found)), 0);

    // A missing file gives the calendar form of time 0 and still the result 0, so the caller
    // cannot recognize it by the return value. The variable found holds the time of five.txt from
    // before, so a call that left it untouched would fail here.
    DateTimeFromTimeT(&expected, 0);
    EXPECT_EQ(FileDateTime(Path("missing.txt").c_str(), &found), 0);
    EXPECT_EQ(std::memcmp(&found, &expected, sizeof(found)), 0);
}

TEST_F(FileTestsTest, WriteTimeOfADirectory) {
    const int64_t written = 1300000000;
    SetTimes(Path("folder"), written, written);
    // Unlike FileExists, which answers false for a directory, the write time is given for
    // directories too.
    EXPECT_EQ(FileWriteTime(Path("folder").c_str()), written);
}

TEST_F(FileTestsTest, FileInfoIsFilledOrAllZero) {
    const int64_t written = 1200000000;
    SetTimes(Path("folder\\inner.bin"), written, written);
    FileInfo info;
    // The pattern makes every byte that the call fails to write visible, above all those behind
    // the name's terminator.
    std::memset(&info, 0x5A, sizeof(info));
    ASSERT_TRUE(GetFileInfo(Path("folder\\inner.bin").c_str(), &info));
    EXPECT_STREQ(info.name, "inner.bin");
    EXPECT_EQ(info.size, 70000u);
    platform::FileTime expected;
    TimeTToFileTime(&expected, written);
    EXPECT_EQ(info.writeTime.lowDateTime, expected.lowDateTime);
    EXPECT_EQ(info.writeTime.highDateTime, expected.highDateTime);
    EXPECT_EQ(std::memcmp(&info.writeTime, &info.writeTimeCopy, sizeof(info.writeTime)), 0);
    // The name field past the terminator is zero, not left from before.
    EXPECT_EQ(info.name[sizeof(info.name) - 1], '\0');

    std::memset(&info, 0x5A, sizeof(info));
    // Failure must clear the whole structure, so that a caller who ignores the result sees zeros
    // and not the data of an earlier file.
    EXPECT_FALSE(GetFileInfo(Path("missing.txt").c_str(), &info));
    const FileInfo zero = {};
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof(info)), 0);
}

TEST_F(FileTestsTest, FindDataCarriesTimesFromOneFileToAnother) {
    SetTimes(Path("five.txt"), 1000000000, 1100000000);
    platform::FindRecord record;
    EXPECT_EQ(GetFindData(Path("five.txt").c_str(), &record), 0);
    EXPECT_EQ(record.sizeLow, 5u);
    EXPECT_STREQ(record.name, "five.txt");

    // The record read from five.txt is applied to a different file. Its access and write times
    // differ from each other, so exchanging them would be noticed.
    EXPECT_EQ(ApplyFileTimes(Path("empty.txt").c_str(), &record), 0);
    platform::DirectoryEntry entry;
    ASSERT_TRUE(EntryOf(Path("empty.txt"), &entry));
    EXPECT_EQ(entry.writeTime, 1100000000);
    EXPECT_EQ(entry.accessTime, 1000000000);
}

TEST_F(FileTestsTest, FindDataOfAMissingFileIsAllZeroAndAppliesNothing) {
    platform::FindRecord record;
    std::memset(&record, 0x5A, sizeof(record));
    EXPECT_EQ(GetFindData(Path("missing.txt").c_str(), &record), 0);
    // Every byte, padding too: the record is cleared as a block.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(record), [](unsigned char byte) { return byte == 0; }));

    SetTimes(Path("five.txt"), 1000000000, 1100000000);
    ASSERT_EQ(GetFindData(Path("five.txt").c_str(), &record), 0);
    EXPECT_EQ(ApplyFileTimes(Path("missing.txt").c_str(), &record), 0);
    EXPECT_FALSE(PathExists(Path("missing.txt")));
}

TEST_F(FileTestsTest, LongPathsJustUnderAndAtTheThreshold) {
    for (size_t length : {255u, 256u, 257u, 300u}) {
        const std::string path = PathOfLength(length, "long" + std::to_string(length));
        WriteBytes(path, "x");
        EXPECT_TRUE(FileExistsLong(path.c_str())) << length;
        EXPECT_EQ(GetFileAttributesLong(path.c_str()) & platform::ATTRIBUTE_DIRECTORY, 0u) << length;
        // Five characters are cut off and five put on, so the missing path has the same length and
        // directory as the real one: 256 - 5 + 5 = 256. It is thus looked up under the same
        // conditions.
        const std::string missing = path.substr(0, path.size() - 5) + "x.dat";
        EXPECT_FALSE(FileExistsLong(missing.c_str())) << length;
    }
}

TEST_F(FileTestsTest, OverlongPathIsNotFound) {
    // The name alone has 600 characters, before the directory is even counted. The answer must be
    // a plain false, not that of a shortened path.
    const std::string path = Path(std::string(600, 'a'));
    EXPECT_FALSE(FileExistsLong(path.c_str()));
}

// A long path whose directory cannot be entered: the bare name must not be
// looked up wherever the working directory happens to be.
TEST_F(FileTestsTest, LongPathInADirectoryThatCannotBeEnteredIsNotFound) {
    const std::string path = PathOfLength(300, "locked");
    WriteBytes(path, "x");
    // The same bare name in the current directory would answer wrongly.
    const std::string decoy = Path(PathFileName(path.c_str()));
    WriteBytes(decoy, "decoy");
    char saved[4096] = {};
    (void)platform::Os().getWorkingDirectory(saved, sizeof(saved));
    ASSERT_EQ(platform::Os().changeDirectory(temp_.Path().c_str()), 0);
    static std::string locked;
    locked = PathDirectory(path.c_str());
    platform::Os().changeDirectory = [](const char* directory) -> platform::OsResult {
        if (locked == directory) return platform::OsCode::FAILED;
        return platform::RealSystemCalls().changeDirectory(directory);
    };
    EXPECT_FALSE(FileExistsLong(path.c_str()));
    char current[4096] = {};
    (void)platform::Os().getWorkingDirectory(current, sizeof(current));
    EXPECT_EQ(std::string(current), temp_.Path());
    platform::RestoreSystemCalls();
    (void)platform::Os().changeDirectory(saved);
}

// Network drives: a path on a remembered, disconnected drive is found after
// one reconnection.
TEST_F(FileTestsTest, ReconnectsTheDriveOnceAndSearchesAgain) {
    static int searches = 0;
    static bool connected = false;
    searches = 0;
    connected = false;
    platform::Os().findFirst = [](const char* pattern, platform::DirectoryEntry* entry) {
        ++searches;
        if (!connected) return platform::NO_SEARCH;
        (void)pattern;
        std::memset(entry, 0, sizeof(*entry));
        std::strcpy(entry->name, "net.txt");
        entry->attributes = platform::ATTRIBUTE_ARCHIVE;
        entry->size = 42;
        return static_cast<platform::SearchHandle>(1);
    };
    platform::Os().findClose = [](platform::SearchHandle) -> platform::OsResult { return platform::OsCode::OK; };
    platform::Os().getConnection = [](const char*, char* remote, uint32_t*) {
        std::strcpy(remote, "\\\\server\\share");
        return connected ? platform::NET_OK : platform::NET_CONNECTION_UNAVAIL;
    };
    platform::Os().addConnection = [](const char*, const char*) {
        connected = true;
        return platform::NET_OK;
    };
    EXPECT_EQ(FileSize("n:\\net.txt"), 42u);
    EXPECT_EQ(searches, 2);
    // Once is all: a drive that stays away is not asked a third time.
    searches = 0;
    connected = false;
    platform::Os().addConnection = [](const char*, const char*) { return 67u; };
    EXPECT_FALSE(FileExists("N:\\net.txt"));
    EXPECT_EQ(searches, 2);
    platform::RestoreSystemCalls();
}

}  // namespace
}  // namespace quorva::testing
