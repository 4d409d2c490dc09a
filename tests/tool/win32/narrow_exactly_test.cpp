// The Win32 conversion of command-line arguments, in the code page the test
// program runs with (the tool's manifest may give it another).
#include "quorva/platform/win32/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/system_calls.h"

namespace quorva::platform::win32 {
namespace {

TEST(NarrowExactly, CarriesWhatTheCodePageHoldsAndFlagsEveryOtherCharacter) {
    constexpr unsigned UTF8 = 65001;
    const unsigned codePage = ProcessCodePage();
    if (codePage != 1252 && codePage != UTF8) GTEST_SKIP() << "cases for code pages 1252 and UTF-8, not " << codePage;
    const bool utf8 = codePage == UTF8;
    const struct {
        const wchar_t* text;
        const char* in1252;  // the bytes when exact in 1252
        bool exactIn1252;
        bool exactInUtf8;
    } cases[] = {
        {L"S:\\big", "S:\\big", true, true},
        {L"", "", true, true},
        {L"S:\\M\u00FCller \u00C4\u00DF", "S:\\M\xFCller \xC4\xDF", true, true},
        {L"\u20AC", "\x80", true, true},
        // Best fit would make these "big" and "i": another folder.
        {L"S:\\b\u012Bg", nullptr, false, true},
        {L"\u0131", nullptr, false, true},
        {L"S:\\\u5927", nullptr, false, true},
        {L"\U0001F600", nullptr, false, true},
        // Half a surrogate pair is no character in any code page.
        {L"a\xD800"
         L"b",
         nullptr, false, false},
        {L"a\xDC00", nullptr, false, false},
        {L"\xD83D", nullptr, false, false},
    };
    for (const auto& c : cases) {
        std::string out;
        const bool exact = NarrowExactly(c.text, wcslen(c.text), &out);
        const std::string label = std::to_string(static_cast<unsigned>(c.text[0]));
        EXPECT_EQ(exact, utf8 ? c.exactInUtf8 : c.exactIn1252) << label;
        if (!utf8 && c.exactIn1252) {
            EXPECT_EQ(out, c.in1252) << label;
        }
        if (!exact) {
            // Never a letter in place of the one missing.
            EXPECT_EQ(out.find("big"), std::string::npos) << label;
        }
    }
}

TEST(NarrowExactly, TheProgramsArgumentsComeFromTheWideCommandLine) {
    ProgramArguments arguments;
    const char* unused[] = {"nicht", "diese"};
    Os().programArgumentsOf(2, unused, &arguments);
    ASSERT_FALSE(arguments.texts.empty());
    EXPECT_EQ(arguments.texts.size(), arguments.exact.size());
    EXPECT_NE(arguments.texts[0], "nicht");
    EXPECT_NE(arguments.texts[0].find("tests_tool"), std::string::npos) << arguments.texts[0];
}

}  // namespace
}  // namespace quorva::platform::win32
