/*
 * Checks how a path text is taken apart and how files behind long paths are reached. A table of
 * paths runs through SplitPath and the single-part accessors, which must agree on where the cuts
 * fall. The accessors return pointers into buffers they reuse, so a result has to be read before
 * the same accessor runs again. The last two tests make real files in a temporary tree and ask
 * GetFileAttributesLong for them, comparing the process's working directory before and after the
 * call.
 */
#include "quorva/paths/path_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quorva/paths/working_directory.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

// One path and the text expected for each part. The parts don't always add up to the path: for
// "liste." the extension is empty and fileName is "liste", without the dot.
struct SplitCase {
    const char* path;
    const char* dir;
    const char* base;
    const char* ext;
    const char* fileName;
    const char* withoutExtension;
};

// A dot counts only behind the last separator, so "C:\my.dir\liste" has no extension. Both slashes
// separate, but a colon does not: "C:brief.txt" has no directory and the base name "C:brief". The
// separator itself goes to neither side, which leaves "\brief" with an empty directory.
TEST(SplitPath, CutsAtTheLastSeparatorAndTheNamesLastDot) {
    const SplitCase cases[] = {
        {"C:\\Daten\\brief.txt", "C:\\Daten", "brief", "txt", "brief.txt", "C:\\Daten\\brief"},
        {"C:\\Daten\\", "C:\\Daten", "", "", "", "C:\\Daten\\"},
        {"C:\\Daten\\.profil", "C:\\Daten", "", "profil", ".profil", "C:\\Daten\\"},
        {"archiv.tar.gz", "", "archiv.tar", "gz", "archiv.tar.gz", "archiv.tar"},
        {"C:\\my.dir\\liste", "C:\\my.dir", "liste", "", "liste", "C:\\my.dir\\liste"},
        {"a/b\\c.d", "a/b", "c", "d", "c.d", "a/b\\c"},
        {"C:", "", "C:", "", "C:", "C:"},
        {"C:brief.txt", "", "C:brief", "txt", "C:brief.txt", "C:brief"},
        {"\\brief", "", "brief", "", "brief", "brief"},
        {"liste.", "", "liste", "", "liste", "liste"},
        {"", "", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        char dir[PATH_TEXT_SIZE];
        char base[PATH_TEXT_SIZE];
        char ext[PATH_TEXT_SIZE];
        EXPECT_EQ(SplitPath(c.path, dir, base, ext), 0);
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(base, c.base) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
        EXPECT_STREQ(PathDirectory(c.path), c.dir) << c.path;
        EXPECT_STREQ(PathBaseName(c.path), c.base) << c.path;
        EXPECT_STREQ(PathExtension(c.path), c.ext) << c.path;
        EXPECT_STREQ(PathFileName(c.path), c.fileName) << c.path;
        EXPECT_STREQ(PathWithoutExtension(c.path), c.withoutExtension) << c.path;
    }
}

TEST(PathAccessors, EachKeepsItsOwnBufferUntilItsNextCall) {
    const char* first = PathFileName("C:\\a\\eins.txt");
    const char* directory = PathDirectory("C:\\a\\eins.txt");
    const char* second = PathFileName("C:\\b\\zwei.doc");
    // Compares the two addresses, not the texts: the second call wrote over what first points to.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "zwei.doc");
    EXPECT_STREQ(directory, "C:\\a");
}

TEST(PathAccessors, OverlongPathsAreCutNotOverrun) {
    const std::string longName(2000, 'n');
    const std::string path = "C:\\d\\" + longName + ".txt";
    // The path is cut to PATH_TEXT_SIZE - 1 characters before the name is taken, and 5 of those
    // are "C:\d\". What is lost is the end of the name, with ".txt".
    EXPECT_EQ(std::string(PathFileName(path.c_str())).size(), static_cast<size_t>(PATH_TEXT_SIZE - 1 - 5));
    EXPECT_STREQ(PathDirectory(path.c_str()), "C:\\d");
    const std::string hugeDirectory(3000, 'd');
    // Here the cut falls inside the run of d's, so neither the separator nor the dot is left and
    // the result fills the whole buffer up to its terminator.
    EXPECT_EQ(std::string(PathWithoutExtension((hugeDirectory + "\\x.y").c_str())).size(),
              static_cast<size_t>(PATH_TEXT_SIZE - 1));
}

TEST(PathDriveLetter, IsTheUpperCasedLetterBeforeAColon) {
    // Only the colon in second place decides: "1:x" gives '1', though that is no letter. Without a
    // colon there the answer is 0.
    const struct {
        const char* path;
        char letter;
    } cases[] = {{"c:\\x", 'C'}, {"D:", 'D'}, {"\\\\server\\share", 0}, {"relativ\\a", 0}, {"", 0},
                 {"c", 0},       {"1:x", '1'}};
    for (const auto& c : cases) EXPECT_EQ(PathDriveLetter(c.path), c.letter) << c.path;
}

TEST(AppendBackslash, CompletesOnlyABareDrive) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {{"C:", "C:\\"}, {"C:\\", "C:\\"}, {"C:\\Daten", "C:\\Daten"}, {"D::", "D::"}, {"x", "x"}, {"", ""}};
    for (const auto& c : cases) {
        char buffer[16] = {0};
        (void)std::snprintf(buffer, sizeof(buffer), "%s", c.text);
        AppendBackslash(buffer);
        EXPECT_STREQ(buffer, c.result) << c.text;
    }
}

// A path of exactly `length` characters to a file inside `root`: a directory
// of 200 characters (short enough to be entered everywhere), then the name.
std::string PathOfLength(const testing::TempDir& root, size_t length) {
    // With a root of 20 characters the loop makes 81, 142 and then, with a last part of 57,
    // exactly 200. The length asked for must be greater than the directory's plus one, or
    // nameLength wraps around.
    std::string directory = root.Path();
    while (directory.size() < 200) {
        directory += "/" + std::string(std::min<size_t>(60, 200 - directory.size() - 1), 'd');
    }
    const size_t nameLength = length - directory.size() - 1;
    return directory + "/" + std::string(nameLength, 'f');
}

TEST(GetFileAttributesLong, ReadsShortAndLongPathsAndKeepsTheWorkingDirectory) {
    testing::TempDir root;
    for (const size_t length : {size_t{255}, size_t{256}, size_t{300}}) {
        const std::string path = PathOfLength(root, length);
        ASSERT_EQ(path.size(), length);
        // AddFile gets the path relative to the root, so the root and the separator behind it are
        // skipped.
        root.AddFile(path.substr(root.Path().size() + 1), 3);
        char before[WORKING_DIRECTORY_SIZE];
        GetWorkingDirectory(before);
        const uint32_t attributes = GetFileAttributesLong(path.c_str());
        char after[WORKING_DIRECTORY_SIZE];
        GetWorkingDirectory(after);
        EXPECT_NE(attributes, platform::INVALID_ATTRIBUTES) << path;
        EXPECT_EQ(attributes & platform::ATTRIBUTE_DIRECTORY, 0u) << length;
        EXPECT_STREQ(before, after) << length;
        // One more character names no file. This shows that the attributes above came from a real
        // lookup of the full name.
        EXPECT_EQ(GetFileAttributesLong((path + "x").c_str()), platform::INVALID_ATTRIBUTES) << length;
    }
}

TEST(GetFileAttributesLong, NeverLooksTheNameUpWhereItCannotEnter) {
    testing::TempDir root;
    // A file of that name in the current directory must not answer for a
    // long path whose directory does not exist.
    const std::string name(40, 'g');
    root.AddFile(name, 1);
    char before[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(before);
    ASSERT_EQ(ChangeDriveAndDirectory(root.Path().c_str()), 0);
    // The part of 260 m's was never created, so the directory cannot be entered, while the current
    // directory does hold a file called name. A lookup of the bare name after the failed step
    // would wrongly find it.
    const std::string missing = root.Path() + "/" + std::string(260, 'm') + "/" + name;
    EXPECT_EQ(GetFileAttributesLong(missing.c_str()), platform::INVALID_ATTRIBUTES);
    char after[WORKING_DIRECTORY_SIZE];
    GetWorkingDirectory(after);
    EXPECT_STREQ(after, root.Path().c_str());
    // The working directory belongs to the whole process, so later tests would otherwise start in
    // the temporary root.
    ChangeDriveAndDirectory(before);
}

}  // namespace
}  // namespace quorva
