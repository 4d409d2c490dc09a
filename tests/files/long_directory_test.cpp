// Files in directories longer than a working directory may be on Windows
// (MAX_PATH - 2 characters): the operations reach them by their whole path,
// with the results the directory-change technique gives. Each case runs with
// the platform as it is and once more with the working directory held to the
// Windows limit, so that the POSIX build walks both roads too.
#include <cstring>
#include <string>
#include <vector>

#include "quorva/files/file_attributes_long.h"
#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/file_copy_verified.h"
#include "quorva/files/file_delete.h"
#include "quorva/files/file_move.h"
#include "quorva/files/file_tests.h"
#include "quorva/files/find_data.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

constexpr int WINDOWS_WORKING_DIRECTORY_LIMIT = 258;  // MAX_PATH - 2

bool IsAbsolute(const char* path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    return separator(path[0]) || (path[0] != '\0' && path[1] == ':' && separator(path[2]));
}

// The working directory refused beyond the Windows limit, as the Win32
// backend refuses it; everything else is the real platform.
void HoldWorkingDirectoryToWindowsLimit() {
    platform::Os().workingDirectoryLimit = [] { return WINDOWS_WORKING_DIRECTORY_LIMIT; };
    platform::Os().changeDirectory = [](const char* path) -> platform::OsResult {
        size_t length = std::strlen(path);
        if (!IsAbsolute(path)) {
            char here[4096] = {};
            (void)platform::RealSystemCalls().getWorkingDirectory(here, sizeof(here));
            length += std::strlen(here) + 1;
        }
        if (length > static_cast<size_t>(WINDOWS_WORKING_DIRECTORY_LIMIT)) return platform::OsCode::FAILED;
        return platform::RealSystemCalls().changeDirectory(path);
    };
}

struct Mode {
    const char* label;
    bool heldToWindowsLimit;
};
const std::vector<Mode> MODES = {{"platform", false}, {"held to MAX_PATH - 2", true}};

std::string Directory(const std::string& path) { return PathDirectory(path.c_str()); }

void ExpectCopyOf(const std::string& copy, const std::string& bytes, const std::string& label) {
    // Times first: reading the copy may move its access time.
    platform::DirectoryEntry entry;
    ASSERT_TRUE(EntryOf(copy, &entry)) << label;
    EXPECT_EQ(entry.writeTime, 1000000000) << label;
    EXPECT_EQ(entry.accessTime, 1100000000) << label;
    EXPECT_EQ(ReadBytes(copy), bytes) << label;
    EXPECT_NE(AttributesOf(copy) & platform::ATTRIBUTE_READONLY, 0u) << label;
}

// Reading a file may move its access time: the times are set afresh on a
// source before each copy or move that is to carry them.
void Stamp(const std::string& path) {
    SetReadOnlyBit(path, false);
    SetTimes(path, 1100000000, 1000000000);
    SetReadOnlyBit(path, true);
}

using LongDirectoryTest = FilesTest;

TEST_F(LongDirectoryTest, FileInADirectoryOf300And590Characters) {
    const uint64_t size = 150001;
    int n = 0;
    for (const Mode& mode : MODES) {
        for (size_t directoryLength : {300u, 590u}) {
            const std::string tag = std::to_string(n++);
            const std::string label = std::string(mode.label) + ", directory of " + std::to_string(directoryLength);
            // Names of 8 characters: the longest paths have 599.
            const std::string file = PathOfLength(directoryLength + 9, "a" + tag, directoryLength);
            const std::string other = PathOfLength(directoryLength + 9, "b" + tag, directoryLength);
            ASSERT_EQ(Directory(file).size(), directoryLength) << label;
            const std::string bytes = PatternBytes(size, n);
            WriteBytes(file, bytes);
            SetTimes(file, 1100000000, 1000000000);
            WriteBytes(other, PatternBytes(size + 5000, 99));
            if (mode.heldToWindowsLimit) HoldWorkingDirectoryToWindowsLimit();

            // Tests and attributes.
            EXPECT_TRUE(FileExistsLong(file.c_str())) << label;
            const std::string missing = file.substr(0, file.size() - 5) + "x.dat";
            EXPECT_FALSE(FileExistsLong(missing.c_str())) << label;
            EXPECT_FALSE(FileExistsLong(Directory(file).c_str())) << "a directory is no file, " << label;
            EXPECT_EQ(FileSize(file.c_str()), size) << label;
            const uint32_t attributes = GetFileAttributesLong(file.c_str());
            EXPECT_EQ(attributes, AttributesOf(file)) << label;
            EXPECT_EQ(attributes & platform::ATTRIBUTE_DIRECTORY, 0u) << label;
            EXPECT_EQ(GetFileAttributesLong(missing.c_str()), platform::INVALID_ATTRIBUTES) << label;
            EXPECT_TRUE(SetFileAttributesLong(file.c_str(), platform::ATTRIBUTE_READONLY)) << label;
            EXPECT_NE(GetFileAttributesLong(file.c_str()) & platform::ATTRIBUTE_READONLY, 0u) << label;
            platform::FindRecord record;
            GetFindData(file.c_str(), &record);
            EXPECT_EQ(record.sizeLow, size) << label;
            EXPECT_STREQ(record.name, PathFileName(file.c_str())) << label;

            // Both copies: long to long over a longer file, long to short and
            // back, each with its times and the read-only bit.
            EXPECT_EQ(CopyFileKeepTimes(file.c_str(), other.c_str()), COPY_DONE) << label;
            ExpectCopyOf(other, bytes, label + ", long to long");
            const std::string near = Path("near" + tag + ".dat");
            Stamp(file);
            EXPECT_EQ(CopyFileKeepTimes(file.c_str(), near.c_str()), COPY_DONE) << label;
            ExpectCopyOf(near, bytes, label + ", long to short");
            const std::string back = Directory(other) + "\\back.dat";
            Stamp(near);
            EXPECT_EQ(CopyFileKeepTimes(near.c_str(), back.c_str()), COPY_DONE) << label;
            ExpectCopyOf(back, bytes, label + ", short to long");
            const std::string verified = Directory(other) + "\\veri.dat";
            Stamp(file);
            EXPECT_EQ(CopyFileVerified(file.c_str(), verified.c_str(), 1, 1, static_cast<int64_t>(size)), COPY_DONE)
                << label;
            ExpectCopyOf(verified, bytes, label + ", verified long to long");

            // Moves: onto an existing file, long to short and back.
            Stamp(file);
            EXPECT_EQ(MoveFileLong(file.c_str(), other.c_str()), 0) << label;
            EXPECT_FALSE(PathExists(file)) << label;
            EXPECT_FALSE(PathExists(other + ".0.qmv")) << "nothing set aside stays, " << label;
            ExpectCopyOf(other, bytes, label + ", moved onto a file");
            const std::string moved = Path("moved" + tag + ".dat");
            Stamp(other);
            EXPECT_EQ(MoveFileLong(other.c_str(), moved.c_str()), 0) << label;
            EXPECT_EQ(MoveFileLong(moved.c_str(), file.c_str()), 0) << label;
            EXPECT_FALSE(PathExists(moved)) << label;
            ExpectCopyOf(file, bytes, label + ", moved back");

            // Deletion of read-only files.
            for (const std::string& gone : {file, back, verified}) {
                EXPECT_TRUE(DeleteFileForced(gone.c_str())) << label;
                EXPECT_FALSE(PathExists(gone)) << label;
            }
            EXPECT_TRUE(DeleteFileForced(missing.c_str())) << label;
            platform::RestoreSystemCalls();
        }
    }
}

// 600 characters do not fit the library's path texts: refused, never cut to
// a path that names another file, and nothing is touched.
TEST_F(LongDirectoryTest, PathOf600CharactersIsRefused) {
    const std::string fits = PathOfLength(599, "over", 590);
    const std::string over = Directory(fits) + "\\" + PathFileName(fits.c_str()) + "f";
    ASSERT_EQ(over.size(), 600u);
    WriteBytes(fits, "fits");
    WriteBytes(over, "over");
    WriteBytes(Path("near.dat"), "near");
    for (const Mode& mode : MODES) {
        if (mode.heldToWindowsLimit) HoldWorkingDirectoryToWindowsLimit();
        EXPECT_FALSE(FileExistsLong(over.c_str())) << mode.label;
        EXPECT_EQ(GetFileAttributesLong(over.c_str()), platform::INVALID_ATTRIBUTES) << mode.label;
        EXPECT_FALSE(SetFileAttributesLong(over.c_str(), platform::ATTRIBUTE_READONLY)) << mode.label;
        EXPECT_FALSE(DeleteFileForced(over.c_str())) << mode.label;
        EXPECT_EQ(CopyFileKeepTimes(over.c_str(), Path("copy.dat").c_str()), COPY_SOURCE_NOT_FOUND) << mode.label;
        EXPECT_EQ(CopyFileKeepTimes(Path("near.dat").c_str(), over.c_str()), COPY_FAILED) << mode.label;
        EXPECT_EQ(MoveFileLong(over.c_str(), Path("moved.dat").c_str()), 1) << mode.label;
        EXPECT_EQ(MoveFileLong(Path("near.dat").c_str(), over.c_str()), 1) << mode.label;
        platform::RestoreSystemCalls();
    }
    EXPECT_EQ(ReadBytes(over), "over");
    EXPECT_EQ(ReadBytes(fits), "fits");
    EXPECT_EQ(AttributesOf(over) & platform::ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(PathExists(Path("copy.dat")));
    EXPECT_FALSE(PathExists(Path("moved.dat")));
    EXPECT_EQ(ReadBytes(Path("near.dat")), "near");
}

// Without a way back the working directory is never left: the whole path
// serves, and every operation still reaches the file.
TEST_F(LongDirectoryTest, WithoutASavedDirectoryTheWholePathServes) {
    const std::string path = PathOfLength(300, "whole");
    WriteBytes(path, "whole");
    static int changes;
    changes = 0;
    platform::Os().saveWorkingDirectory = [] { return platform::NO_SAVED_DIRECTORY; };
    platform::Os().changeDirectory = [](const char* directory) -> platform::OsResult {
        ++changes;
        return platform::RealSystemCalls().changeDirectory(directory);
    };
    EXPECT_TRUE(FileExistsLong(path.c_str()));
    EXPECT_NE(GetFileAttributesLong(path.c_str()), platform::INVALID_ATTRIBUTES);
    EXPECT_EQ(CopyFileKeepTimes(path.c_str(), Path("copy.dat").c_str()), COPY_DONE);
    EXPECT_EQ(MoveFileLong(path.c_str(), (path + ".moved").c_str()), 0);
    EXPECT_TRUE(DeleteFileForced((path + ".moved").c_str()));
    EXPECT_EQ(changes, 0);
    platform::RestoreSystemCalls();
    EXPECT_EQ(ReadBytes(Path("copy.dat")), "whole");
    EXPECT_FALSE(PathExists(path + ".moved"));
}

// A relative long path is measured from the caller's working directory: one
// whose directory the platform can enter goes through it, a longer one by its
// whole path, and either is found from where the caller stands.
TEST_F(LongDirectoryTest, RelativeLongPathsFromTheCallersDirectory) {
    const std::string inside = PathOfLength(temp_.Path().size() + 261, "rel", 250);
    const std::string beyond = PathOfLength(temp_.Path().size() + 290, "far", temp_.Path().size() + 280);
    WriteBytes(inside, "inside");
    WriteBytes(beyond, "beyond");
    char saved[4096] = {};
    (void)platform::Os().getWorkingDirectory(saved, sizeof(saved));
    for (const Mode& mode : MODES) {
        ASSERT_EQ(platform::Os().changeDirectory(temp_.Path().c_str()), 0);
        if (mode.heldToWindowsLimit) HoldWorkingDirectoryToWindowsLimit();
        for (const std::string& path : {inside, beyond}) {
            const std::string relative = path.substr(temp_.Path().size() + 1);
            const std::string label = std::string(mode.label) + ", " + std::to_string(relative.size());
            ASSERT_GE(relative.size(), static_cast<size_t>(LONG_PATH_LENGTH)) << label;
            EXPECT_TRUE(FileExistsLong(relative.c_str())) << label;
            EXPECT_NE(GetFileAttributesLong(relative.c_str()), platform::INVALID_ATTRIBUTES) << label;
            EXPECT_EQ(CopyFileKeepTimes(relative.c_str(), "copy.dat"), COPY_DONE) << label;
            EXPECT_EQ(ReadBytes(Path("copy.dat")), ReadBytes(path)) << label;
            EXPECT_TRUE(DeleteFileForced("copy.dat")) << label;
            char current[4096] = {};
            (void)platform::Os().getWorkingDirectory(current, sizeof(current));
            EXPECT_EQ(std::string(current), temp_.Path()) << label;
        }
        platform::RestoreSystemCalls();
        (void)platform::Os().changeDirectory(saved);
    }
}

}  // namespace
}  // namespace quorva::testing
