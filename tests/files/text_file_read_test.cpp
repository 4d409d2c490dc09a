/*
 * Checks how ReadTextFile joins a file's lines into one buffer of a given size, and when it
 * answers false. A table drives the ordinary cases: each content is written to a file, read back
 * and compared, with guard characters behind the buffer to catch an overrun. The remaining tests
 * cover paths that are no text file, where the buffer must end up empty, and sizes below one,
 * where it must not be touched.
 */
#include <cstring>
#include <string>
#include <vector>

#include "quorva/files/text_file_read.h"
#include "support/files_fixture.h"

namespace quorva::testing {
namespace {

using TextFileReadTest = FilesTest;

struct ReadCase {
    const char* name;
    std::string content;
    int textSize;
    bool dropComments;
    std::string text;
};

TEST_F(TextFileReadTest, JoinsTheLinesThatFit) {
    const std::string line3000 = std::string(2999, 'l');
    // A line is taken only if the text so far, one line feed and the line leave room for the
    // terminator. With size 5, 1 + 4 fills the buffer and abcd is dropped, while size 6 takes it.
    // With size 8, the ten b do not fit but cc does: 4 + 1 + 2 = 7.
    const std::vector<ReadCase> cases = {
        {"two short lines, no line feed at the end", "eins\nzwei\n", 100, false, "eins\nzwei"},
        {"leading empty lines add nothing", "\n\neins\n\nzwei", 100, false, "eins\n\nzwei"},
        {"comment lines are kept", ";kopf\nwert ; notiz\n", 100, false, ";kopf\nwert ; notiz"},
        {"comments dropped, a comment line counts as empty", ";kopf\n\nwert ; notiz\n;x\nende\n", 100, true,
         "wert \n\nende"},
        {"a line that does not fit is left out, a later one taken", "aaaa\nbbbbbbbbbb\ncc\n", 8, false, "aaaa\ncc"},
        {"the line feed is counted before the first line", "abcd\n", 5, false, ""},
        {"one more character and it fits", "abcd\n", 6, false, "abcd"},
        {"size 1 holds the empty text", "abc\n", 1, false, ""},
        {"a long line comes in pieces", std::string(5000, 'l') + "\n", 6000, false,
         line3000 + "\n" + std::string(2001, 'l')},
        {"an empty file", "", 10, false, ""},
    };
    for (const ReadCase& c : cases) {
        WriteBytes(Path("text.txt"), c.content);
        std::vector<char> text(static_cast<size_t>(c.textSize) + 16, '#');
        EXPECT_TRUE(ReadTextFile(Path("text.txt").c_str(), text.data(), c.textSize, c.dropComments)) << c.name;
        EXPECT_EQ(std::string(text.data()), c.text) << c.name;
        EXPECT_EQ(std::string(text.data() + c.textSize, 16), std::string(16, '#')) << c.name;
    }
}

TEST_F(TextFileReadTest, AFileThatCannotBeOpenedGivesFalseAndAnEmptyText) {
    // Old text in the buffer shows that a failed call clears it.
    char text[16] = "stale";
    EXPECT_FALSE(ReadTextFile(Path("missing.txt").c_str(), text, sizeof(text), false));
    EXPECT_STREQ(text, "");

    // Q: is mapped nowhere in the test runs.
    std::strcpy(text, "stale");
    EXPECT_FALSE(ReadTextFile("Q:\\quorva\\missing.txt", text, sizeof(text), true)) << "a missing drive";
    EXPECT_STREQ(text, "");

    // A directory is no text file, not an empty one.
    std::strcpy(text, "stale");
    EXPECT_FALSE(ReadTextFile(temp_.Path().c_str(), text, sizeof(text), false)) << "a directory";
    EXPECT_STREQ(text, "");
}

// A device's content never ends (/dev/zero) or waits for a person (CON):
// it is no text file, and the call returns at once.
TEST_F(TextFileReadTest, ADeviceIsNoTextFile) {
    // The temporary vector lives until the loop ends.
    for (const char* device : IsWindowsBuild() ? std::vector<const char*>{"NUL", "CON"}
                                               : std::vector<const char*>{"/dev/zero", "/dev/null"}) {
        char text[16] = "stale";
        EXPECT_FALSE(ReadTextFile(device, text, sizeof(text), false)) << device;
        EXPECT_STREQ(text, "") << device;
    }
}

TEST_F(TextFileReadTest, ASizeBelowOneWritesNothing) {
    WriteBytes(Path("text.txt"), "abc\n");
    // Seven letters and the terminator fill the array, so writing even an empty text would show.
    char text[8] = "untouch";
    EXPECT_FALSE(ReadTextFile(Path("text.txt").c_str(), text, 0, false));
    EXPECT_FALSE(ReadTextFile(Path("text.txt").c_str(), text, -5, true));
    EXPECT_STREQ(text, "untouch");
}

}  // namespace
}  // namespace quorva::testing
