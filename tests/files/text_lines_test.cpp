/*
 * Pins how three line readers cut, split and strip the lines of an open stream, and what they
 * answer when nothing can be read. A helper writes content to a file, opens it and calls the
 * chosen reader until it returns 1 for the end, while 0 means a line was delivered. The table test
 * compares the collected lines; the other tests call the readers directly to look at lengths below
 * one, a failing read and a null stream.
 */
#include <cstring>
#include <string>
#include <vector>

#include "quorva/files/reconnect_retry.h"
#include "quorva/files/text_lines.h"
#include "quorva/platform/system_calls.h"
#include "support/files_fixture.h"
#include "support/scoped_system_calls.h"

namespace quorva::testing {
namespace {

using Reader = int (*)(std::FILE*, char*, int);

class TextLinesTest : public FilesTest {
protected:
    // Every line a reader gives for content, until it reports the end. The
    // buffer is exactly maxLength long (at least 1), followed by a guard that
    // must stay untouched.
    std::vector<std::string> ReadAll(const std::string& content, Reader reader, int maxLength) {
        const std::string path = Path("lines.txt");
        WriteBytes(path, content);
        std::FILE* stream = OpenFileReconnect(path.c_str(), "r");
        // ReadAll returns a value, and ASSERT_NE works only in functions returning void, hence the
        // non-fatal check.
        EXPECT_NE(stream, nullptr);
        std::vector<std::string> lines;
        const size_t size = static_cast<size_t>(maxLength < 1 ? 1 : maxLength);
        std::vector<char> buffer(size + 16, '#');
        // The bound ends the loop even if a reader never reports the end; the surplus lines then
        // fail the comparison.
        for (int call = 0; call < 100; ++call) {
            const int result = reader(stream, buffer.data(), maxLength);
            EXPECT_EQ(std::string(buffer.data() + size, 16), std::string(16, '#')) << "written past the buffer";
            if (result == 1) {
                if (maxLength >= 1) {
                    EXPECT_STREQ(buffer.data(), "") << "end of file leaves the line empty";
                }
                break;
            }
            EXPECT_EQ(result, 0);
            // The copy stops at the first zero byte, so characters a reader left behind one do not
            // appear in the list.
            lines.push_back(buffer.data());
        }
        platform::Os().closeStream(stream);
        return lines;
    }
};

struct LinesCase {
    const char* name;
    std::string content;
    Reader reader;
    int maxLength;
    std::vector<std::string> lines;
};

TEST_F(TextLinesTest, ReadersCutSplitAndStripAsDocumented) {
    const std::string a2999(2999, 'a');
    // One call takes at most 2999 characters from the stream, and maxLength then cuts that piece.
    // So 5000 characters split into 2999 + 2001, but 100 characters with maxLength 50 give 49 and
    // lose the other 51. A line of exactly 2999 characters leaves its line feed behind, which the
    // next call returns as an empty line. ReadLineComment looks at the cut text: abcdef;x with
    // maxLength 5 becomes abcd, which has no semicolon.
    const std::vector<LinesCase> cases = {
        {"empty file", "", ReadLine, 3000, {}},
        {"empty lines are lines", "\n\nx\n", ReadLine, 3000, {"", "", "x"}},
        {"last line without a line feed", "eins\nzwei", ReadLine, 3000, {"eins", "zwei"}},
        {"5000 characters come in two pieces",
         std::string(5000, 'b') + "\nnext\n",
         ReadLine,
         3000,
         {std::string(2999, 'b'), std::string(2001, 'b'), "next"}},
        {"2999 characters leave their line feed for the next call", a2999 + "\nb\n", ReadLine, 3000, {a2999, "", "b"}},
        {"2998 characters and the line feed fit",
         std::string(2998, 'c') + "\nd",
         ReadLine,
         3000,
         {std::string(2998, 'c'), "d"}},
        {"a maxLength above 3000 counts as 3000",
         std::string(5000, 'b'),
         ReadLine,
         100000,
         {std::string(2999, 'b'), std::string(2001, 'b')}},
        {"the rest of a cut line is lost",
         std::string(100, 'e') + "\nnext\n",
         ReadLine,
         50,
         {std::string(49, 'e'), "next"}},
        {"the cut comes before the line feed is looked for", "abcd\nx\n", ReadLine, 4, {"abc", "x"}},
        {"maxLength 1 gives empty lines", "abc\nd\n", ReadLine, 1, {"", ""}},
        {"ReadLine keeps the comment", "key=1 ; note\n", ReadLine, 3000, {"key=1 ; note"}},
        {"no comment: the setting with its blank",
         "key=1 ; note\n;only\nplain\n",
         ReadLineNoComment,
         3000,
         {"key=1 ", "", "plain"}},
        {"comment: what follows the first ;",
         "key=1 ; note\na;b;c\nplain\n\n",
         ReadLineComment,
         3000,
         {" note", "b;c", "", ""}},
        {"a comment cut away by maxLength is no comment", "abcdef;x\n", ReadLineComment, 5, {""}},
        {"a zero byte ends the text", std::string("ab\0cd\nz\n", 8), ReadLine, 3000, {"ab", "z"}},
    };
    for (const LinesCase& c : cases) {
        EXPECT_EQ(ReadAll(c.content, c.reader, c.maxLength), c.lines) << c.name;
    }
}

TEST_F(TextLinesTest, AMaxLengthBelowOneReadsAndWritesNothing) {
    const std::string path = Path("lines.txt");
    WriteBytes(path, "first\nsecond\n");
    std::FILE* stream = OpenFileReconnect(path.c_str(), "r");
    ASSERT_NE(stream, nullptr);
    char line[8] = "untouch";
    for (Reader reader : {ReadLine, ReadLineNoComment, ReadLineComment}) {
        for (int maxLength : {0, -1, -3000}) {
            EXPECT_EQ(reader(stream, line, maxLength), 1) << maxLength;
            EXPECT_STREQ(line, "untouch") << maxLength;
        }
    }
    // The nine refused calls returned the same 1 as the end of the file, yet consumed nothing: the
    // first line is still the next one.
    EXPECT_EQ(ReadLine(stream, line, sizeof(line)), 0);
    EXPECT_STREQ(line, "first") << "the stream was not read";
    platform::Os().closeStream(stream);
}

TEST_F(TextLinesTest, AReadErrorEndsTheReadingLikeTheEndOfTheFile) {
    const std::string path = Path("lines.txt");
    WriteBytes(path, "first\nsecond\n");
    std::FILE* stream = OpenFileReconnect(path.c_str(), "r");
    ASSERT_NE(stream, nullptr);
    char line[100] = "stale";
    {
        StreamFaults faults(StreamFaults::Call::READ, 1);
        // A caller cannot tell a failed read from the end of the file by the result: both give 1
        // and an empty line.
        EXPECT_EQ(ReadLine(stream, line, sizeof(line)), 1);
        EXPECT_STREQ(line, "");
    }
    std::strcpy(line, "stale");
    EXPECT_EQ(ReadLine(nullptr, line, sizeof(line)), 1) << "no stream";
    EXPECT_STREQ(line, "");
    platform::Os().closeStream(stream);
}

}  // namespace
}  // namespace quorva::testing
