// What a message becomes on its way to a console.
#include "quorva/platform/win32/console_text.h"

#include <gtest/gtest.h>

#include "quorva/platform/win32/command_line.h"

namespace quorva::platform::win32 {
namespace {

TEST(ConsoleText, ShowsTheCodePagesLettersInUtf16WithTheRuntimesLineEnds) {
    const bool utf8 = ProcessCodePage() == 65001;
    if (!utf8 && ProcessCodePage() != 1252) GTEST_SKIP() << "cases for code pages 1252 and UTF-8";
    const struct {
        const char* in1252;
        const char* inUtf8;
        const wchar_t* shown;
    } cases[] = {
        {"Warnung: S:\\M\xFCller\n", "Warnung: S:\\M\xC3\xBCller\n", L"Warnung: S:\\M\u00FCller\r\n"},
        {"\xC4rger \xDF\n\n", "\xC3\x84rger \xC3\x9F\n\n", L"\u00C4rger \u00DF\r\n\r\n"},
        {"schon\r\n", "schon\r\n", L"schon\r\n"},
        {"", "", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleText(utf8 ? c.inUtf8 : c.in1252), c.shown) << c.in1252;
}

}  // namespace
}  // namespace quorva::platform::win32
