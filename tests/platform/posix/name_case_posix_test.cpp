#include <gtest/gtest.h>

#include "quorva/platform/wildcard.h"

namespace {

// POSIX file systems tell names apart byte for byte: the search folds A to Z
// and leaves every other byte, an umlaut in any encoding, as it is.
TEST(WildcardMatch, FoldsOnlyAToZOnPosix) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"\xC4PFEL.TXT", "\xE4pfel.txt", false},
        {"\xC4PFEL.TXT", "\xC4pfel.txt", true},
        {"\xC3\x84PFEL.TXT", "\xC3\xA4pfel.txt", false},
        {"?PFEL.TXT", "\xE4pfel.txt", true},
        {"BRIEF", "brief", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quorva::platform::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern;
    }
}

}  // namespace
