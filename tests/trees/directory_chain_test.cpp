/*
 * Creates chains of directories in a temporary folder and checks both the returned code, 0 for
 * success and 1 for failure, and what is on disk afterwards. The text handed over varies in its
 * separators, while the check uses one fixed path.
 */
#include "quorva/trees/directory_chain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files_fixture.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

// Turns every slash into a backslash, the temporary folder's own part included.
std::string Windows(const std::string& path) {
    std::string text = path;
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    return text;
}

// Either separator cuts a caller's text into its levels.
TEST(CreateDirectoryChain, MakesEveryMissingLevel) {
    for (const char* form : {"\\", "/", "mixed"}) {
        testing::TempDir dir;
        std::string deep = dir / "a/b/c/d";
        if (std::string(form) == "\\") deep = Windows(deep);
        // Gives backslashes up to "b", then "/c\d", so both kinds cut levels within one text.
        if (std::string(form) == "mixed") deep = Windows(dir / "a/b") + "/c\\d";
        EXPECT_EQ(CreateDirectoryChain(deep.c_str()), 0) << deep;
        EXPECT_TRUE(fs::is_directory(testing::StandardPath(dir / "a/b/c/d"))) << deep;
        EXPECT_EQ(CreateDirectoryChain(deep.c_str()), 0) << "an existing directory is no failure";
    }
}

TEST(CreateDirectoryChain, FailsBelowAFile) {
    testing::TempDir dir;
    dir.AddFile("datei", 1);
    const std::string below = Windows(dir / "datei/sub/x");
    EXPECT_EQ(CreateDirectoryChain(below.c_str()), 1);
    // The failure must come at the file itself, with no level made below it.
    EXPECT_FALSE(fs::exists(testing::StandardPath(dir / "datei/sub")));
}

// A wildcard in the text is no search: "Dat?n" never stands for "Daten".
TEST(CreateDirectoryChain, AWildcardIsNeverTakenForAnExistingDirectory) {
    testing::TempDir dir;
    fs::create_directory(testing::StandardPath(dir / "Daten"));
    const std::string text = dir / "Dat?n";
    const int result = CreateDirectoryChain(text.c_str());
    // Elsewhere "?" is an ordinary character, so a second directory appears beside "Daten".
    if (testing::IsWindowsBuild()) {
        EXPECT_EQ(result, 1) << "Windows takes no wildcard in a name";
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(fs::is_directory(testing::StandardPath(dir / "Dat?n")));
    }
}

}  // namespace
}  // namespace quorva
