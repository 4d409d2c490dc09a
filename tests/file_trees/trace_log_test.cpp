/*
 * Pins what TraceLog leaves in TRACE_FILE_NAME: entries added after text already there, a long
 * text in full, and nothing when the file cannot be opened, with a result of 0 in each case. Every
 * test first sets up an InsideDirectory on the temporary folder and keeps it to its end, since the
 * file is then looked for under that folder.
 */
#include <regex>
#include <string>

#include "file_trees/inside_directory.h"
#include "quorva/file_trees/trace_log.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

// Each test writes its trace file into its temporary folder.
class TraceLogTest : public FilesTest {
protected:
    // The file's text with the line ends of a text stream as plain line feeds.
    std::string Log() const {
        std::string text = ReadBytes(Path(TRACE_FILE_NAME));
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            // A carriage return is dropped just when a line feed follows: "a\r\nb" becomes "a\nb",
            // while a lone or final one stays.
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
        }
        return plain;
    }
};

TEST_F(TraceLogTest, LinesAreAppendedInCallOrderWithAStamp) {
    InsideDirectory inside(temp_.Path());
    WriteBytes(Path(TRACE_FILE_NAME), "frueher\n");
    EXPECT_EQ(TraceLog("erste"), 0);
    EXPECT_EQ(TraceLog("zweite\nZeile"), 0);
    EXPECT_EQ(TraceLog(nullptr), 0);
    // Day and hour may be padded with a blank, so nine o'clock passes as " 9" or "09". The match
    // covers the whole text, so an extra line would fail it.
    const std::string stamp = "[ 0-3][0-9]\\.[01][0-9]\\.[0-9]{4}  [ 0-2][0-9]:[0-5][0-9]:[0-5][0-9]";
    const std::regex expected("frueher\n" + stamp + " : erste\n" + stamp + " : zweite\nZeile\n" + stamp + " : \n");
    EXPECT_TRUE(std::regex_match(Log(), expected)) << Log();
}

TEST_F(TraceLogTest, AFileThatCannotBeOpenedGetsNothing) {
    InsideDirectory inside(temp_.Path());
    temp_.AddDirectory(TRACE_FILE_NAME);
    EXPECT_EQ(TraceLog("verloren"), 0);
    EXPECT_TRUE(PathExists(Path(TRACE_FILE_NAME)));
}

TEST_F(TraceLogTest, ALongTextIsWrittenWhole) {
    InsideDirectory inside(temp_.Path());
    const std::string text(100000, 't');
    EXPECT_EQ(TraceLog(text.c_str()), 0);
    const std::string log = Log();
    ASSERT_GT(log.size(), text.size());
    // The 4 counts the three characters of " : " and the closing line feed; the stamp before them
    // is left out.
    EXPECT_EQ(log.substr(log.size() - text.size() - 4), " : " + text + "\n");
}

}  // namespace
}  // namespace quorva::testing
