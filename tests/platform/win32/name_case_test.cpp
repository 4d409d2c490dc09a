#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/wildcard.h"

namespace {

// The library's text of a UTF-16 name, in the process code page.
std::string Ansi(const std::u16string& wide) {
    char text[64] = {};
    const int length = quorva::platform::Os().wideToAnsi(reinterpret_cast<const uint16_t*>(wide.c_str()),
                                                         static_cast<int>(wide.size()), text, sizeof(text) - 1);
    return std::string(text, static_cast<size_t>(length));
}

// Windows takes every letter it has a case for as itself in the other case.
TEST(WildcardMatch, FoldsEveryLetterAsWindowsDoes) {
    const struct {
        std::u16string pattern;
        std::u16string name;
        bool matches;
    } cases[] = {
        {u"\u00C4PFEL.TXT", u"\u00E4pfel.txt", true},
        {u"\u00FC*", u"\u00DCBER", true},
        {u"?PFEL.TXT", u"\u00E4pfel.txt", true},
        {u"APFEL.TXT", u"\u00E4pfel.txt", false},
        {u"*.\u00D6L", u"salat.\u00F6l", true},
        {u"*.", u"\u00E4pfel", true},
        {u"*.", u"\u00E4pfel.txt", false},
        {u"brief", u"BRIEF", true},
    };
    for (const auto& c : cases) {
        const std::string pattern = Ansi(c.pattern);
        const std::string name = Ansi(c.name);
        EXPECT_EQ(quorva::platform::WildcardMatch(pattern.c_str(), name.c_str()), c.matches)
            << pattern << " against " << name;
    }
}

}  // namespace
