// Why a call failed, as the backend records it beside its own result: from
// real failures of the calls that record one, the refused directory as an
// unprivileged user also when the tests run as root.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "quorva/platform/calendar.h"
#include "platform/handle_fixture.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;
using platform::ErrorCause;

constexpr uid_t NOBODY = 65534;

// Runs as the unprivileged user for its lifetime, and as root again after.
class AsNobody {
public:
    // Only the effective user changes; the real one stays root, which is what lets the destructor
    // switch back. For a user who is not root the second call is never made and active_ stays
    // false.
    AsNobody() : active_(geteuid() == 0 && seteuid(NOBODY) == 0) {}
    ~AsNobody() {
        if (active_) (void)seteuid(0);
    }
    // A copy would turn the process back into root when it ended, while the first object was still
    // meant to hold.
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    bool active_;
};

TEST(NativeErrorPosix, CommonErrorNumbersHaveTheirCause) {
    const struct {
        int code;
        ErrorCause cause;
    } cases[] = {
        {0, ErrorCause::NONE},
        {EACCES, ErrorCause::ACCESS_DENIED},
        {EPERM, ErrorCause::ACCESS_DENIED},
        {ENOENT, ErrorCause::NOT_FOUND},
        {ENOTDIR, ErrorCause::NOT_FOUND},
        {ENAMETOOLONG, ErrorCause::NAME_TOO_LONG},
        {EIO, ErrorCause::INPUT_OUTPUT},
        {ENOSPC, ErrorCause::NO_SPACE},
        {EDQUOT, ErrorCause::NO_SPACE},
        {EMLINK, ErrorCause::TOO_MANY_LINKS},
        {ELOOP, ErrorCause::TOO_MANY_LINKS},
        {EPIPE, ErrorCause::OUTPUT_CLOSED},
        {EBUSY, ErrorCause::OTHER},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::CauseOfNativeError(c.code), c.cause) << c.code;
}

// Each failing open leaves its reason on the thread, whatever failed before.
TEST(NativeErrorPosix, AFailedOpenRecordsWhy) {
    TempDir temp;
    temp.AddFile("zu/a.txt", 3);
    // The two links name each other, so resolving either never ends and the system gives up with
    // ELOOP.
    fs::create_symlink("schleife2", StandardPath(temp / "schleife1"));
    fs::create_symlink("schleife1", StandardPath(temp / "schleife2"));
    // An unprivileged user keeps root's groups: group and others get the same.
    fs::permissions(StandardPath(temp.Path()), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(StandardPath(temp / "zu"), fs::perms::owner_all);
    // Root can drop to a user whom zu keeps out. Anyone else owns zu and can normally read it, so
    // there is no refusal to observe and that case is left out.
    const bool refusable = geteuid() == 0 || access(StandardPath(temp / "zu").c_str(), R_OK) != 0;
    // 300 characters exceed the 255 bytes that common file systems allow for one name. "fehlt" is
    // tried again at the end, after the other causes.
    const struct {
        std::string path;
        ErrorCause cause;
    } cases[] = {
        {temp / "fehlt", ErrorCause::NOT_FOUND},
        {temp / "zu", ErrorCause::ACCESS_DENIED},
        {temp / std::string(300, 'n'), ErrorCause::NAME_TOO_LONG},
        {temp / "schleife1", ErrorCause::TOO_MANY_LINKS},
        {temp / "fehlt", ErrorCause::NOT_FOUND},
    };
    for (const auto& c : cases) {
        if (c.cause == ErrorCause::ACCESS_DENIED && !refusable) continue;
        // Lasts for one round only, so root is back before the permissions of zu are changed after
        // the loop.
        AsNobody nobody;
        // With an empty record, the cause checked below can only come from this open.
        platform::ClearNativeError();
        platform::DirectoryHandle handle = platform::NO_DIRECTORY;
        EXPECT_NE(platform::Os().openDirectory(c.path.c_str(), &handle), platform::OS_OK) << c.path;
        EXPECT_EQ(platform::LastNativeError().cause, c.cause) << c.path;
        EXPECT_NE(platform::LastNativeError().code, 0) << c.path;
    }
    fs::permissions(StandardPath(temp / "zu"), fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
}

// Another owner's file keeps its mode and times from an unprivileged user:
// refused, and the reason recorded.
TEST(NativeErrorPosix, ChangesToAnotherOwnersFileAreRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own a file an unprivileged user may not change";
    TempDir temp;
    temp.AddFile("fremd.txt", 3);
    fs::permissions(StandardPath(temp.Path()), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string file = temp / "fremd.txt";
    const platform::FileTime written = platform::FileTimeFromUnixSeconds(1199142000);
    const struct {
        const char* what;
        platform::OsResult (*act)(const std::string& path, const platform::FileTime* time);
    } cases[] = {
        {"setAttributes",
         [](const std::string& path, const platform::FileTime*) {
             return platform::Os().setAttributes(path.c_str(), platform::ATTRIBUTE_READONLY);
         }},
        {"setFileTimes",
         [](const std::string& path, const platform::FileTime* time) {
             return platform::Os().setFileTimes(path.c_str(), nullptr, time, time);
         }},
    };
    for (const auto& c : cases) {
        AsNobody nobody;
        platform::ClearNativeError();
        EXPECT_RESULT(platform::OS_REFUSED, c.act(file, &written)) << c.what;
        EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::ACCESS_DENIED) << c.what;
    }
}

TEST(NativeErrorPosix, ACopyOntoAFullDeviceIsNoSpace) {
    TempDir temp;
    temp.AddFile("quelle.txt", 100);
    ParentOf source(temp / "quelle.txt");
    ASSERT_RESULT(platform::OS_OK, source.result);
    platform::EntryStatus status;
    ASSERT_RESULT(platform::OS_OK, platform::Os().statusAt(source.directory.handle, source.Token(), &status));
    FileOwner from;
    ASSERT_RESULT(platform::OS_OK,
                  platform::Os().openFileAt(source.directory.handle, source.Token(), &status, &from.handle));
    FileOwner full;
    full.handle = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full.handle < 0) {
        full.handle = platform::NO_FILE;
        GTEST_SKIP() << "no /dev/full on this system";
    }
    char block[100];
    platform::ClearNativeError();
    EXPECT_RESULT(platform::OS_NO_SPACE,
                  platform::Os().copyFileData(from.handle, full.handle, status.size, block, sizeof(block)));
    EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::NO_SPACE);
}

// A batch read that fails (of a file's descriptor, which the system does
// not list) gives the system's reason with its result, and the record holds
// it until a later failure on the thread takes the record, never the result.
TEST(NativeErrorPosix, AFailedBatchReadKeepsItsReason) {
    TempDir temp;
    temp.AddFile("datei.txt", 3);
    FileOwner file;
    file.handle = open(StandardPath(temp / "datei.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file.handle, 0);
    alignas(8) char buffer[platform::DIRECTORY_BATCH_MINIMUM];
    platform::DirectoryBatch batch{buffer, sizeof(buffer), 0, 0, false};
    platform::ClearNativeError();
    const platform::OsResult read = platform::Os().readDirectoryBatch(file.handle, &batch);
    EXPECT_FALSE(read.Ok());
    EXPECT_EQ(read.native.code, ENOTDIR);
    EXPECT_EQ(platform::LastNativeError().code, ENOTDIR);
    EXPECT_EQ(batch.count, 0u);

    platform::DirectoryHandle handle = platform::NO_DIRECTORY;
    ASSERT_RESULT(platform::OS_GONE, platform::Os().openDirectory((temp / "fehlt").c_str(), &handle));
    EXPECT_EQ(platform::LastNativeError().code, ENOENT);
    EXPECT_EQ(read.native.code, ENOTDIR);
}

TEST(NativeErrorPosix, AClearedRecordHoldsNothing) {
    platform::DirectoryHandle handle = platform::NO_DIRECTORY;
    (void)platform::Os().openDirectory("/nicht/da/quorva", &handle);
    platform::ClearNativeError();
    EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::NONE);
    EXPECT_EQ(platform::LastNativeError().code, 0);
}

TEST(NativeErrorPosix, OutputToAFullDeviceIsNoSpace) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full on this system";
    (void)std::fputs("Freie Speichergroesse: 1.00 MB\n", full);
    platform::ClearNativeError();
    const platform::OsResult flushed = platform::Os().flushOutput(full);
    EXPECT_RESULT(platform::OS_NO_SPACE, flushed);
    EXPECT_EQ(flushed.native.cause, ErrorCause::NO_SPACE);
    EXPECT_EQ(platform::LastNativeError().cause, ErrorCause::NO_SPACE);
    // The error stays with the stream: a second flush still says so, the
    // form of 2.1 as well.
    EXPECT_FALSE(platform::Os().flushOutput(full).Ok());
    EXPECT_FALSE(platform::FlushOutput(full));
    (void)std::fclose(full);

    std::FILE* null = std::fopen("/dev/null", "w");
    ASSERT_NE(null, nullptr);
    (void)std::fputs("x\n", null);
    EXPECT_RESULT(platform::OS_OK, platform::Os().flushOutput(null));
    (void)std::fclose(null);
}

}  // namespace
}  // namespace quorva::testing
