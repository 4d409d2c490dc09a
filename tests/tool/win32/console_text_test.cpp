// What a message becomes on its way to a console.
#include "quorva/platform/win32/console_text.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "quorva/platform/system_calls.h"
#include "quorva/platform/win32/command_line.h"
#include "support/temp_dir.h"

namespace quorva::platform::win32 {
namespace {

// The same letter has different bytes in the two code pages, \xFC or \xC3\xBC for u umlaut, yet
// must give one UTF-16 text. A lone \n becomes \r\n, while an existing \r\n must not gain a second
// \r.
TEST(ConsoleText, ShowsTheCodePagesLettersInUtf16WithTheRuntimesLineEnds) {
    // 65001 is the number of UTF-8; it selects which column of bytes is valid input.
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

// A batch log holds cmd's lines in the console's output code page (else the
// OEM one): the tool's messages to a file or a pipe come in that one too,
// without best fit, and never as UTF-8 or ANSI bytes beside it.
TEST(LogText, TheMessagesOfALogComeInItsCodePageWithoutBestFit) {
    if (ProcessCodePage() != 1252) GTEST_SKIP() << "cases for code page 1252";
    const struct {
        const char* text;
        unsigned codePage;
        std::string logged;
    } cases[] = {
        {"S:\\\xC4rger \xDF\n", 437, "S:\\\x8Erger \xE1\n"},
        {"S:\\\xC4rger \xDF\n", 850, "S:\\\x8Erger \xE1\n"},
        {"S:\\\xC4rger\n", 65001, "S:\\\xC3\x84rger\n"},
        {"S:\\\xC4rger\n", 1252, "S:\\\xC4rger\n"},
        // Best fit would write "S" for the "\u0160" and a look-alike for the euro sign.
        {"\x8A\x80\n", 437, "??\n"},
        {"", 437, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogText(c.text, c.codePage), c.logged) << c.text << " " << c.codePage;
}

TEST(LogText, AMessageToARedirectedStderrIsWrittenInTheLogsCodePage) {
    if (ProcessCodePage() != 1252) GTEST_SKIP() << "cases for code page 1252";
    const unsigned codePage = LogCodePage();
    const UINT output = GetConsoleOutputCP();
    EXPECT_EQ(codePage, output != 0 ? output : GetOEMCP());
    testing::TempDir dir;
    const std::string log = dir / "log.txt";
    (void)std::fflush(stderr);
    const int saved = _dup(_fileno(stderr));
    ASSERT_GE(saved, 0);
    const int file = _open(log.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    _dup2(file, _fileno(stderr));
    _close(file);
    Os().writeMessage("Warnung: S:\\\xC4rger\n");
    (void)std::fflush(stderr);
    _dup2(saved, _fileno(stderr));
    _close(saved);
    std::ifstream in(log, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, LogText("Warnung: S:\\\xC4rger\r\n", codePage));
    if (codePage != 1252) {
        EXPECT_EQ(written.find('\xC4'), std::string::npos) << "the process code page's byte in the log";
    }
}

}  // namespace
}  // namespace quorva::platform::win32
