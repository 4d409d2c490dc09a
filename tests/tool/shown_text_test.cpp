#include "tool/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_system_calls.h"

namespace quorva::tool {
namespace {

platform::TextEncoding Utf8() { return platform::TextEncoding{}; }

// Windows 1252: 0x81, 0x8D, 0x8F, 0x90 and 0x9D are no characters; 0x80 is
// the euro sign, 0x85 an ellipsis.
platform::TextEncoding Windows1252() {
    platform::TextEncoding encoding;
    encoding.utf8 = false;
    encoding.singleByte = true;
    for (const int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) encoding.c1[byte - 0x80] = true;
    return encoding;
}

// ISO 8859-1 makes every byte 0x80 to 0x9F a C1 control.
platform::TextEncoding Latin1() {
    platform::TextEncoding encoding = Windows1252();
    for (bool& control : encoding.c1) control = true;
    return encoding;
}

// A double-byte code page (932): 0x81 to 0x9F lead two-byte characters.
platform::TextEncoding DoubleByte() {
    platform::TextEncoding encoding;
    encoding.utf8 = false;
    return encoding;
}

TEST(ShownText, ControlsAreShownAsTheirBytesAndTextPassesAsItIs) {
    const struct {
        const char* name;
        platform::TextEncoding encoding;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", Utf8(), "C:\\Daten\\a b.txt", "C:\\Daten\\a b.txt"},
        {"letters of any script", Utf8(), "\xC3\x84rger \xC3\x9F \xE5\xA4\xA7 b\xC4\xABg",
         "\xC3\x84rger \xC3\x9F \xE5\xA4\xA7 b\xC4\xABg"},
        {"title, clear, forged line", Utf8(), "zu\x1B]0;T\x07\x1B[2J\rFreie\n",
         "zu\\x1B]0;T\\x07\\x1B[2J\\x0DFreie\\x0A"},
        {"NUL inside", Utf8(), std::string("a\0b", 3), "a\\x00b"},
        {"DEL", Utf8(), "a\x7F", "a\\x7F"},
        {"C1 in UTF-8", Utf8(),
         "a\xC2\x85"
         "b\xC2\x9B"
         "c\xC2\xA0",
         "a\\xC2\\x85b\\xC2\\x9Bc\xC2\xA0"},
        {"bidi controls", Utf8(), "x\xE2\x80\xAEtxt.exe\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\xAA\xE2\x80\x8F",
         "x\\xE2\\x80\\xAEtxt.exe\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xE2\\x80\\xAA\xE2\x80\x8F"},
        {"invalid UTF-8", Utf8(),
         "a\x9B"
         "b\xC3"
         "c\xE2\x80"
         "d\xC0\xAF"
         "e\xED\xA0\x80",
         "a\\x9Bb\\xC3c\\xE2\\x80d\\xC0\\xAFe\\xED\\xA0\\x80"},
        {"cut at the end", Utf8(), "a\xE2\x80", "a\\xE2\\x80"},
        {"1252 letters and gaps", Windows1252(), "\x80\x85\xC4\x81\x9D\x1B", "\x80\x85\xC4\\x81\\x9D\\x1B"},
        {"Latin-1 C1", Latin1(), "\x85\x9B\xC4\xFF", "\\x85\\x9B\xC4\xFF"},
        {"double-byte pairs", DoubleByte(), "\x82\xA0\x95\x5C\x1B\x7F", "\x82\xA0\x95\x5C\\x1B\\x7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownText(c.text, c.encoding), c.shown) << c.name;
}

// Without an encoding of its own, a text is shown by the one the platform
// reports for the process code page.
TEST(ShownText, TheProcessCodePageIsThePlatformsWord) {
    testing::ScopedSystemCalls calls;
    calls->textEncodingOf = [](platform::TextEncoding* encoding) { *encoding = Latin1(); };
    EXPECT_EQ(ShownText("\x85\x9B\xC4"), "\\x85\\x9B\xC4");
    calls->textEncodingOf = [](platform::TextEncoding* encoding) { *encoding = Utf8(); };
    EXPECT_EQ(ShownText("\x85\x9B\xC4"), "\\x85\\x9B\\xC4");
}

}  // namespace
}  // namespace quorva::tool
