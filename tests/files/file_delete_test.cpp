#include <string>
#include <vector>

#include "quorva/files/file_delete.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

using FileDeleteTest = FilesTest;

TEST_F(FileDeleteTest, DeletesWhateverTheAttributesAndAnswersForTheResult) {
    struct Case {
        std::string relative;
        bool create;
        bool readOnly;
    };
    const std::vector<Case> cases = {
        {"plain.txt", true, false},
        {"readonly.txt", true, true},
        {"missing.txt", false, false},
        {"missing\\dir\\file.txt", false, false},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.relative);
        if (c.create) {
            WriteBytes(path, "data");
            if (c.readOnly) SetReadOnlyBit(path, true);
        }
        // True is expected for the missing files too, even where the directory itself is missing.
        EXPECT_TRUE(DeleteFileForced(path.c_str())) << c.relative;
        EXPECT_FALSE(PathExists(path)) << c.relative;
    }
}

TEST_F(FileDeleteTest, LongPathsJustUnderAtAndAboveTheThreshold) {
    for (size_t length : {255u, 256u, 300u}) {
        const std::string path = PathOfLength(length, "long" + std::to_string(length));
        WriteBytes(path, "data");
        SetReadOnlyBit(path, true);
        EXPECT_TRUE(DeleteFileForced(path.c_str())) << length;
        EXPECT_FALSE(PathExists(path)) << length;
        EXPECT_TRUE(DeleteFileForced(path.c_str())) << "missing, " << length;
    }
}

// The removal that did not happen must not be reported as done.
TEST_F(FileDeleteTest, AFileThatStaysIsNotReportedGone) {
    const std::string path = Path("kept.txt");
    WriteBytes(path, "data");
    platform::Os().removeFile = [](const char*) -> platform::OsResult { return platform::OsCode::FAILED; };
    EXPECT_FALSE(DeleteFileForced(path.c_str()));
    platform::RestoreSystemCalls();
    EXPECT_TRUE(PathExists(path));
}

// What is not deleted keeps its attributes: a file whose removal fails (held
// open elsewhere, on Windows) and a directory, which is no file to delete.
TEST_F(FileDeleteTest, WhatStaysKeepsItsAttributes) {
    for (size_t length : {0u, 300u}) {
        const std::string tag = std::to_string(length);
        const std::string file = length == 0 ? Path("kept.txt") : PathOfLength(length, "file" + tag);
        const std::string folder = length == 0 ? Path("folder") : PathOfLength(length, "folder" + tag);
        WriteBytes(file, "data");
        SetReadOnlyBit(file, true);
        temp_.AddDirectory(folder.substr(temp_.Path().size() + 1));
        SetReadOnlyBit(folder, true);
        const uint32_t fileAttributes = AttributesOf(file);
        const uint32_t folderAttributes = AttributesOf(folder);

        platform::Os().removeFile = [](const char*) -> platform::OsResult { return platform::OsCode::FAILED; };
        EXPECT_FALSE(DeleteFileForced(file.c_str())) << tag;
        platform::RestoreSystemCalls();
        EXPECT_EQ(AttributesOf(file), fileAttributes) << tag;

        EXPECT_TRUE(DeleteFileForced(folder.c_str())) << "no file of that name is found, " << tag;
        EXPECT_TRUE(PathExists(folder)) << tag;
        EXPECT_EQ(AttributesOf(folder), folderAttributes) << tag;
        SetReadOnlyBit(folder, false);
    }
}

TEST_F(FileDeleteTest, ADirectoryThatCannotBeEnteredIsNoDeletedFile) {
    const std::string path = PathOfLength(300, "locked");
    WriteBytes(path, "data");
    static std::string locked;
    locked = PathDirectory(path.c_str());
    platform::Os().changeDirectory = [](const char* directory) -> platform::OsResult {
        if (locked == directory) return platform::OsCode::FAILED;
        return platform::RealSystemCalls().changeDirectory(directory);
    };
    EXPECT_FALSE(DeleteFileForced(path.c_str()));
    platform::RestoreSystemCalls();
    EXPECT_TRUE(PathExists(path));

    // A directory that is not there at all holds no file.
    const std::string gone = Path("nowhere\\" + std::string(280, 'n'));
    EXPECT_TRUE(DeleteFileForced(gone.c_str()));
}

TEST_F(FileDeleteTest, OverlongPathIsRefused) {
    const std::string path = Path(std::string(620, 'a'));
    // False although no such file exists: the path is too long to be looked up, which differs from
    // a missing file.
    EXPECT_FALSE(DeleteFileForced(path.c_str()));
}

TEST_F(FileDeleteTest, DeletesTheFilesOfOneExtensionAndNothingBelow) {
    // The names cover an extension in capitals, another extension, none at all and a match one
    // level down.
    for (const char* name : {"a.txt", "b.TXT", "c.log", "d", "sub\\e.txt"}) {
        temp_.AddFile(name, 3);
    }
    WriteBytes(Path("ro.txt"), "ro");
    SetReadOnlyBit(Path("ro.txt"), true);
    // A directory whose name fits the extension; it must survive both deletions.
    temp_.AddDirectory("folder.txt");

    std::string directory = temp_.Path();
    // Adds one zero, so there is room to append a character and still end the text.
    directory.resize(directory.size() + 1);
    EXPECT_EQ(DeleteFilesByExtension(&directory[0], "txt"), 0);
    for (const char* gone : {"a.txt", "b.TXT", "ro.txt"}) EXPECT_FALSE(PathExists(Path(gone))) << gone;
    for (const char* kept : {"c.log", "d", "sub\\e.txt", "folder.txt"}) {
        EXPECT_TRUE(PathExists(Path(kept))) << kept;
    }

    // Takes whatever files are left, with or without an extension, but still no directories and
    // nothing inside them.
    EXPECT_EQ(DeleteAllFiles(&directory[0]), 0);
    for (const char* gone : {"c.log", "d"}) EXPECT_FALSE(PathExists(Path(gone))) << gone;
    for (const char* kept : {"sub\\e.txt", "folder.txt"}) EXPECT_TRUE(PathExists(Path(kept))) << kept;
}

TEST_F(FileDeleteTest, DirectoryResults) {
    temp_.AddDirectory("empty");
    std::string empty = Path("empty");
    // A directory without files is a success; only one that is not found gives 1, and an empty
    // text counts as that.
    EXPECT_EQ(DeleteAllFiles(&empty[0]), 0);
    std::string missing = Path("missing");
    EXPECT_EQ(DeleteAllFiles(&missing[0]), 1);
    char nothing[4] = "";
    EXPECT_EQ(DeleteAllFiles(nothing), 1);
    // A bare drive becomes its root, which counts as not found.
    char drive[8] = "C:";
    EXPECT_EQ(DeleteFilesByExtension(drive, "zzz"), 1);
    EXPECT_STREQ(drive, "C:\\");
}

TEST_F(FileDeleteTest, AFileThatCannotBeDeletedDoesNotChangeTheResult) {
    temp_.AddFile("a.txt", 1);
    temp_.AddFile("b.txt", 1);
    platform::Os().removeAt = [](platform::DirectoryHandle, platform::NameToken, int) -> platform::OsResult {
        return platform::OsCode::REFUSED;
    };
    std::string directory = temp_.Path();
    EXPECT_EQ(DeleteAllFiles(&directory[0]), 0);
    platform::RestoreSystemCalls();
    EXPECT_TRUE(PathExists(Path("a.txt")));
}

// The name as the file system resolves it decides, never a search: a
// wildcard deletes nothing, and another case of a name deletes the file
// only where the file system folds case (Windows), never a file of another
// name beside it (ext4, tmpfs).
TEST_F(FileDeleteTest, AnotherCaseOrAWildcardAnswersForTheNameItself) {
    temp_.AddFile("a.txt", 3);
    EXPECT_TRUE(DeleteFileForced(Path("*.txt").c_str()));
    EXPECT_TRUE(DeleteFileForced(Path("?.txt").c_str()));
    EXPECT_TRUE(PathExists(Path("a.txt")));
    EXPECT_TRUE(DeleteFileForced(Path("A.TXT").c_str()));
    EXPECT_EQ(PathExists(Path("a.txt")), !IsWindowsBuild());
}

}  // namespace
}  // namespace quorva::testing
