#include <filesystem>
#include <string>
#include <vector>

#include "quorva/files/file_attributes_long.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

using FileAttributesTest = FilesTest;

// On POSIX the read-only bit is the write permission: set, no one may write;
// cleared, the owner may again.
void ExpectWritePermissions(const std::string& path, bool readOnly) {
    if (IsWindowsBuild()) return;
    // POSIX takes a backslash as an ordinary character of a name, so std::filesystem needs the
    // path with slashes.
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    const auto perms = std::filesystem::status(native).permissions();
    using std::filesystem::perms;
    // Setting must remove all three write bits, while clearing has to bring back only the owner's;
    // hence two separate checks.
    const bool anyWrite = (perms & (perms::owner_write | perms::group_write | perms::others_write)) != perms::none;
    const bool ownerWrite = (perms & perms::owner_write) != perms::none;
    if (readOnly) {
        EXPECT_FALSE(anyWrite) << path;
    } else {
        EXPECT_TRUE(ownerWrite) << path;
    }
}

TEST_F(FileAttributesTest, SetReadOnlyResults) {
    struct Case {
        bool create;
        bool readOnlyBefore;
        bool wanted;
        int result;
    };
    // A missing file gives the same result whatever is wanted. For an existing one the result is
    // CHANGED exactly when the state before differs from the wanted one.
    const std::vector<Case> cases = {
        {true, false, true, READ_ONLY_CHANGED},         {true, true, true, READ_ONLY_ALREADY_SO},
        {true, true, false, READ_ONLY_CHANGED},         {true, false, false, READ_ONLY_ALREADY_SO},
        {false, false, true, READ_ONLY_FILE_NOT_FOUND}, {false, false, false, READ_ONLY_FILE_NOT_FOUND},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter moves on here, so the number in a failure message is one above the file's:
        // file0.txt reports as 1.
        const std::string path = Path("file" + std::to_string(n++) + ".txt");
        if (c.create) {
            WriteBytes(path, "x");
            // Group and others may write too, so clearing must take every write bit.
            std::string native = path;
            for (char& ch : native) {
                if (ch == '\\') ch = '/';
            }
            std::filesystem::permissions(native, std::filesystem::perms::all);
            // Must follow the permissions call, which would otherwise hand the write bits back and
            // undo the read-only state.
            if (c.readOnlyBefore) SetReadOnlyBit(path, true);
        }
        EXPECT_EQ(SetReadOnly(path.c_str(), c.wanted), c.result) << n;
        if (!c.create) {
            // Asking for attributes must not create the file.
            EXPECT_FALSE(PathExists(path));
            continue;
        }
        const bool readOnly = (AttributesOf(path) & platform::ATTRIBUTE_READONLY) != 0;
        EXPECT_EQ(readOnly, c.wanted) << n;
        ExpectWritePermissions(path, c.wanted);
    }
}

TEST_F(FileAttributesTest, AChangeThatDoesNotTakeIsReported) {
    WriteBytes(Path("stubborn.txt"), "x");
    platform::Os().setAttributes = [](const char*, uint32_t) -> platform::OsResult { return platform::OsCode::OK; };
    EXPECT_EQ(SetReadOnly(Path("stubborn.txt").c_str(), true), READ_ONLY_DID_NOT_TAKE);
}

TEST_F(FileAttributesTest, LongPathsJustUnderAtAndAboveTheThreshold) {
    for (size_t length : {255u, 256u, 300u}) {
        const std::string path = PathOfLength(length, "long" + std::to_string(length));
        WriteBytes(path, "x");
        EXPECT_TRUE(SetFileAttributesLong(path.c_str(), platform::ATTRIBUTE_READONLY)) << length;
        EXPECT_NE(AttributesOf(path) & platform::ATTRIBUTE_READONLY, 0u) << length;
        EXPECT_TRUE(SetFileAttributesLong(path.c_str(), 0)) << length;
        EXPECT_EQ(AttributesOf(path) & platform::ATTRIBUTE_READONLY, 0u) << length;
        // Swaps the last five characters for five others, so the missing file's path has the same
        // length as the existing one's.
        const std::string missing = path.substr(0, path.size() - 5) + "x.dat";
        EXPECT_FALSE(SetFileAttributesLong(missing.c_str(), 0)) << length;
    }
    EXPECT_FALSE(SetFileAttributesLong(Path(std::string(600, 'o')).c_str(), 0));
}

TEST_F(FileAttributesTest, HiddenAndSystemWhereThePlatformKeepsThem) {
    if (!IsWindowsBuild()) GTEST_SKIP() << "POSIX keeps only the read-only bit";
    const uint32_t all = platform::ATTRIBUTE_READONLY | platform::ATTRIBUTE_HIDDEN | platform::ATTRIBUTE_SYSTEM;
    // Length 0 stands for an ordinary short path; 256 repeats the checks with a long one.
    for (size_t length : {0u, 256u}) {
        const std::string path = length == 0 ? Path("hidden.txt") : PathOfLength(length, "hidden");
        WriteBytes(path, "x");
        EXPECT_TRUE(SetFileAttributesLong(path.c_str(), all)) << length;
        EXPECT_EQ(AttributesOf(path) & all, all) << length;
        EXPECT_EQ(SetReadOnly(path.c_str(), false), READ_ONLY_CHANGED) << length;
        EXPECT_EQ(AttributesOf(path) & all, platform::ATTRIBUTE_HIDDEN | platform::ATTRIBUTE_SYSTEM)
            << "the other bits stay, " << length;
        EXPECT_TRUE(SetFileAttributesLong(path.c_str(), 0)) << length;
    }
}

}  // namespace
}  // namespace quorva::testing
