#include <string>

#include "quorva/files/directory_create.h"
#include "quorva/files/file_tests.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

using DirectoryCreateTest = FilesTest;

// A text buffer with room for the backslash a bare drive gets.
std::string Buffer(const std::string& text) {
    std::string buffer = text;
    // The added chars are zeros: "C:" grows to four, enough for "C:\" and its terminator.
    buffer.resize(text.size() + 2);
    return buffer;
}

TEST_F(DirectoryCreateTest, MakesTheMissingParents) {
    temp_.AddDirectory("a");
    std::string path = Buffer(Path("a\\b\\c"));
    EXPECT_TRUE(CreateDirectoryPath(&path[0]));
    EXPECT_TRUE(DirectoryExists(Path("a\\b").c_str()));
    EXPECT_TRUE(DirectoryExists(Path("a\\b\\c").c_str()));
}

TEST_F(DirectoryCreateTest, AnExistingDirectoryIsKept) {
    temp_.AddFile("a\\keep.txt", 4);
    std::string path = Buffer(Path("a"));
    EXPECT_TRUE(CreateDirectoryPath(&path[0]));
    EXPECT_TRUE(PathExists(Path("a\\keep.txt")));
}

TEST_F(DirectoryCreateTest, ABareDriveBecomesItsRootAndGivesFalse) {
    char drive[8] = "C:";
    EXPECT_FALSE(CreateDirectoryPath(drive));
    EXPECT_STREQ(drive, "C:\\");
}

TEST_F(DirectoryCreateTest, ATrailingSeparatorGivesFalseThoughTheDirectoryIsMade) {
    std::string path = Buffer(Path("x\\y\\"));
    // The trailing backslash alone turns the answer to false; both levels are on disk afterwards.
    EXPECT_FALSE(CreateDirectoryPath(&path[0]));
    EXPECT_TRUE(DirectoryExists(Path("x\\y").c_str()));
}

TEST_F(DirectoryCreateTest, AFileInTheWayGivesFalse) {
    temp_.AddFile("file", 1);
    std::string path = Buffer(Path("file\\sub"));
    EXPECT_FALSE(CreateDirectoryPath(&path[0]));
    EXPECT_FALSE(DirectoryExists(Path("file\\sub").c_str()));
}

TEST_F(DirectoryCreateTest, LongChainsAndOverlongTexts) {
    std::string path = Buffer(Path(std::string(120, 'p') + "\\" + std::string(120, 'q') + "\\r"));
    // The names and separators give 243 chars and the padding 2, so the directory in front must
    // supply at least 11 more.
    ASSERT_GE(path.size(), 256u);
    EXPECT_TRUE(CreateDirectoryPath(&path[0]));
    EXPECT_TRUE(PathExists(Path(std::string(120, 'p') + "\\" + std::string(120, 'q') + "\\r")));

    std::string overlong =
        Buffer(Path(std::string(200, 's') + "\\" + std::string(200, 't') + "\\" + std::string(200, 'u')));
    // Refused as a whole: not even the first of the three levels may be left behind.
    EXPECT_FALSE(CreateDirectoryPath(&overlong[0]));
    EXPECT_FALSE(PathExists(Path(std::string(200, 's'))));
}

TEST_F(DirectoryCreateTest, AMissingDriveGivesFalse) {
    // Q: is mapped nowhere in the test runs.
    char path[32] = "Q:\\quorva\\missing";
    if (DirectoryExists("Q:\\*")) GTEST_SKIP() << "Q: exists here";
    EXPECT_FALSE(CreateDirectoryPath(path));
}

// Whether a directory is there is the name's own answer, never a search's:
// another case of an existing name and a wildcard stand for nothing but
// themselves, and a true result means a file can be made in that very name.
TEST_F(DirectoryCreateTest, AnotherCaseOrAWildcardIsNeverTakenForAnExistingDirectory) {
    temp_.AddDirectory("Daten");
    for (const char* name : {"daten", "DATEN", "D*", "Dat?n"}) {
        std::string path = Buffer(Path(name));
        const bool made = CreateDirectoryPath(&path[0]);
        EXPECT_EQ(made, NamesDirectory(Path(name).c_str())) << name;
        // ext4 and tmpfs tell every one of them apart from "Daten"; Windows
        // folds case and takes no wildcard in a name.
        const bool folds = IsWindowsBuild();
        const bool wildcard = std::string(name).find_first_of("*?") != std::string::npos;
        EXPECT_EQ(made, !folds || !wildcard) << name;
        if (made) {
            const std::string probe = Path(std::string(name) + "\\probe.txt");
            WriteBytes(probe, "p");
            EXPECT_EQ(ReadBytes(probe), "p") << name;
        }
    }
}

}  // namespace
}  // namespace quorva::testing
