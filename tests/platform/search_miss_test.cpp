// A search that finds nothing tells why: its directory was read and nothing
// in it matched, or the directory is missing, no directory or unreadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

namespace fs = std::filesystem;

bool FindsNothing(const std::string& pattern) {
    platform::DirectoryEntry entry;
    const platform::SearchHandle search = platform::Os().findFirst(pattern.c_str(), &entry);
    if (search == platform::NO_SEARCH) return true;
    (void)platform::Os().findClose(search);
    return false;
}

TEST(SearchMiss, ReadDirectoryWithoutMatchTellsFromOneNotRead) {
    TempDir temp;
    temp.AddDirectory("leer");
    temp.AddFile("voll\\a.txt", 3);
    struct Case {
        std::string pattern;
        bool matchedNothing;
    };
    const std::vector<Case> cases = {
        {temp / "leer\\*.txt", true},       {temp / "leer\\nichts", true}, {temp / "voll\\*.doc", true},
        {temp / "voll\\b.txt", true},       {temp / "fehlt\\*.*", false},  {temp / "fehlt\\tiefer\\*.*", false},
        {temp / "voll\\a.txt\\*.*", false},  // a file is no directory
        {temp / "voll\\", false},  // no name to search for
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(FindsNothing(c.pattern)) << c.pattern;
        EXPECT_EQ(platform::Os().searchMatchedNothing(c.pattern.c_str()), c.matchedNothing) << c.pattern;
    }
    // The answer belongs to the last search and its pattern only.
    const std::string empty = temp / "leer\\*.txt";
    ASSERT_TRUE(FindsNothing(empty));
    EXPECT_FALSE(platform::Os().searchMatchedNothing((temp / "voll\\*.doc").c_str()));
    ASSERT_FALSE(FindsNothing(temp / "voll\\*.*"));
    EXPECT_FALSE(platform::Os().searchMatchedNothing((temp / "voll\\*.*").c_str()));
    EXPECT_FALSE(platform::Os().searchMatchedNothing(empty.c_str()));
}

TEST(SearchMiss, UnreadableDirectoryIsNotEmpty) {
    TempDir temp;
    temp.AddFile("zu\\a.txt", 3);
    const fs::path locked = StandardPath(temp / "zu");
    std::error_code error;
    fs::permissions(locked, fs::perms::none, error);
    if (error) GTEST_SKIP() << "cannot take permissions away: " << error.message();
    const std::string pattern = temp / "zu\\*.*";
    const bool readable = !FindsNothing(pattern);
    if (!readable) {
        EXPECT_FALSE(platform::Os().searchMatchedNothing(pattern.c_str()));
        EXPECT_FALSE(FindsNothing(temp / "*.*"));
    }
    fs::permissions(locked, fs::perms::owner_all, error);
    if (readable) GTEST_SKIP() << "this user reads the directory anyway (root or no permissions here)";
}

}  // namespace
}  // namespace quorva::testing
