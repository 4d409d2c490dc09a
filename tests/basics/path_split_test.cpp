// A path text split at its last separator and dot, and cut into elements.
#include "quorva/basics/path_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/basics/path_marks.h"

namespace quorva {
namespace {

// Makes strings of the views for comparison with the expected lists. The range constructor does
// this because a string_view does not convert to a string implicitly.
std::vector<std::string> Texts(const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

// The name is split off first and only then searched for a dot, so a dot in a directory gives no
// extension: C:\my.dir\liste has the base "liste" and nothing after it.
TEST(PathSplit, LastSeparatorAndLastDot) {
    const struct {
        const char* path;
        const char* directory;
        const char* base;
        const char* extension;
        // Tells "liste." from "liste": both have an empty extension, but only the first has a dot.
        bool dotted;
    } cases[] = {
        {"C:\\Daten\\brief.txt", "C:\\Daten", "brief", "txt", true},
        {"C:\\Daten\\", "C:\\Daten", "", "", false},
        {"C:\\Daten\\.profil", "C:\\Daten", "", "profil", true},
        {"archiv.tar.gz", "", "archiv.tar", "gz", true},
        {"C:\\my.dir\\liste", "C:\\my.dir", "liste", "", false},
        {"a/b\\c.d", "a/b", "c", "d", true},
        {"liste.", "", "liste", "", true},
        {"\\brief", "", "brief", "", false},
        {"", "", "", "", false},
    };
    for (const auto& c : cases) {
        const PathTail tail = SplitAtLastSeparator(c.path);
        const NameParts name = SplitAtLastDot(tail.name);
        EXPECT_EQ(tail.directory, c.directory) << c.path;
        EXPECT_EQ(name.base, c.base) << c.path;
        EXPECT_EQ(name.extension, c.extension) << c.path;
        EXPECT_EQ(name.dotted, c.dotted) << c.path;
        // Empty pieces point into the text too: a caller may copy from them.
        EXPECT_NE(tail.directory.data(), nullptr) << c.path;
        // An empty view with a null pointer also equals "", so the comparisons above would not
        // notice one.
        EXPECT_NE(name.extension.data(), nullptr) << c.path;
    }
}

// Each row fixes one rule of the cut: repeated or trailing separators give no empty element, and a
// digit before a colon is no drive, so "1:x" stays one element.
TEST(PathSplit, CutIntoDriveRootAndElements) {
    const struct {
        const char* text;
        // Expected as a capital even when the text has a small letter; 0 stands for no drive.
        char drive;
        // Independent of the drive: "q:..\x" has a drive but no separator after it, so it is not
        // rooted.
        bool rooted;
        std::vector<std::string> elements;
        // True only when a whole element is "." or ".."; names that merely begin with dots, as in
        // "..x\.y", do not count.
        bool dotted;
    } cases[] = {
        {"q:..\\x", 'Q', false, {"..", "x"}, true}, {"Q:\\sub\\.", 'Q', true, {"sub", "."}, true},
        {"a\\\\b/", 0, false, {"a", "b"}, false},   {"\\\\server\\share", 0, true, {"server", "share"}, false},
        {"1:x", 0, false, {"1:x"}, false},          {"..x\\.y", 0, false, {"..x", ".y"}, false},
    };
    for (const auto& c : cases) {
        const PathCut cut = CutPath(c.text);
        EXPECT_EQ(cut.drive, c.drive) << c.text;
        EXPECT_EQ(cut.rooted, c.rooted) << c.text;
        EXPECT_EQ(Texts(cut.elements), c.elements) << c.text;
        EXPECT_EQ(cut.HasDotElement(), c.dotted) << c.text;
    }
}

// Reaches the same cut in two ways, from the whole path and from its directory text, and expects
// equal results. The texts include the edges: a file right below the root, doubled separators, a
// drive without a separator, and no directory at all. In "a\b\" nothing follows the last
// separator, so both elements must remain.
TEST(PathSplit, TheDirectoryCutIsTheCutOfTheDirectory) {
    for (const char* text : {"C:\\a\\b.txt", "C:\\b.txt", "C:\\\\b.t", "C:x\\y.t", "C:b.t", "\\x.t", "a\\\\b\\*.tmp",
                             "a\\b\\", "//s/h/*.*", "x", ""}) {
        const PathCut taken = CutPath(text).DirectoryCut();
        const PathCut cut = CutPath(SplitAtLastSeparator(text).directory);
        EXPECT_EQ(taken.text, cut.text) << text;
        EXPECT_EQ(taken.drive, cut.drive) << text;
        EXPECT_EQ(taken.rooted, cut.rooted) << text;
        EXPECT_EQ(Texts(taken.elements), Texts(cut.elements)) << text;
    }
}

TEST(PathMarks, SeparatorsAndDotNames) {
    EXPECT_TRUE(IsSeparator('\\'));
    // A wide character is accepted as well as a char.
    EXPECT_TRUE(IsSeparator(L'/'));
    EXPECT_FALSE(IsSeparator(':'));
    EXPECT_TRUE(IsDotOrDotDot("."));
    EXPECT_TRUE(IsDotOrDotDot(".."));
    // Three dots are an ordinary name, as is a dot followed by a letter.
    EXPECT_FALSE(IsDotOrDotDot("..."));
    EXPECT_FALSE(IsDotOrDotDot(".a"));
}

}  // namespace
}  // namespace quorva
