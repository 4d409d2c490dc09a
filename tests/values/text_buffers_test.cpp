// The bounded copies, the case copies and the single-line form.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorva/values/text_bounded.h"
#include "quorva/values/text_case.h"
#include "quorva/values/text_single_line.h"

namespace quorva {
namespace {

// A buffer of size characters, filled with '#', followed by a guard.
struct Guarded {
    // The held text is copied with its terminator and must fit into size, or it would itself
    // damage the guard. A size of zero or less leaves only the 16 guard bytes.
    explicit Guarded(int size, const std::string& held = "")
        : size(size), bytes(static_cast<size_t>(size > 0 ? size : 0) + 16, '#') {
        std::memcpy(bytes.data(), held.c_str(), held.size() + 1);
    }
    char* Data() { return bytes.data(); }
    std::string Text() const { return std::string(bytes.data()); }
    // Compares by length, not up to a terminator, so that a single '\0' written one place too far
    // is noticed too.
    bool GuardIntact() const { return std::string(bytes.data() + (size > 0 ? size : 0), 16) == std::string(16, '#'); }
    int size;
    std::vector<char> bytes;
};

// The result is 1 when something of the text was cut off and 0 when it went in whole.
struct BoundedCase {
    const char* held;  // null for CopyBounded
    int size;
    std::string text;
    int result;
    std::string expected;
};

TEST(TextBounded, CopyAndAppendCutToTheBuffer) {
    const std::string long4000(4000, 'x');
    // The size includes the terminator: "ab" and "cd" need 5, so with size 4 the d is lost and the
    // result is 1. Appending nothing to a full buffer cuts nothing and gives 0.
    const std::vector<BoundedCase> cases = {
        {nullptr, 4, "abc", 0, "abc"},
        {nullptr, 4, "abcd", 1, "abc"},
        {nullptr, 4, "", 0, ""},
        {nullptr, 1, "abc", 1, ""},
        {nullptr, 5000, long4000, 0, long4000},  // no limit of its own
        {nullptr, 3004, long4000, 1, std::string(3003, 'x')},
        {"ab", 5, "cd", 0, "abcd"},
        {"ab", 4, "cd", 1, "abc"},
        {"abc", 4, "", 0, "abc"},
        {"abc", 4, "d", 1, "abc"},
        {"", 3, "xyz", 1, "xy"},
        {"ab", 6000, long4000, 0, "ab" + long4000},
    };
    for (const BoundedCase& c : cases) {
        Guarded buffer(c.size, c.held != nullptr ? c.held : "");
        // A null held text selects the copy; an empty one still selects the append.
        const int result = c.held == nullptr ? CopyBounded(buffer.Data(), c.size, c.text.c_str())
                                             : AppendBounded(buffer.Data(), c.size, c.text.c_str());
        const std::string name = std::string(c.held != nullptr ? "append to " + std::string(c.held) : "copy") +
                                 ", size " + std::to_string(c.size) + ", text of " + std::to_string(c.text.size());
        EXPECT_EQ(result, c.result) << name;
        EXPECT_EQ(buffer.Text(), c.expected) << name;
        EXPECT_TRUE(buffer.GuardIntact()) << name;
    }
}

TEST(TextBounded, BadBuffersAreRefusedOrCutNeverOverrun) {
    char buffer[8] = "untouch";
    // With no room even for a terminator, nothing may be written, and the call reports the text as
    // cut.
    for (int size : {0, -1}) {
        EXPECT_EQ(CopyBounded(buffer, size, "abc"), 1);
        EXPECT_EQ(AppendBounded(buffer, size, "abc"), 1);
        EXPECT_STREQ(buffer, "untouch");
    }
    // A destination without a terminator within its size.
    Guarded full(4);
    // This overwrites the terminator the constructor placed. The append then has to end the text
    // inside the four bytes, which costs the last z, and it reports 1 because the a found no room.
    std::memset(full.Data(), 'z', 4);
    EXPECT_EQ(AppendBounded(full.Data(), 4, "a"), 1);
    EXPECT_EQ(full.Text(), "zzz");
    EXPECT_TRUE(full.GuardIntact());

    // Overlapping texts: a text appended to itself, a tail copied to the front.
    char own[16] = "abc";
    // The first character appended lands on the terminator of the source, which is the same text.
    // A copy that ran until it met the terminator would not find it there any more, so the length
    // has to be known beforehand.
    EXPECT_EQ(AppendBounded(own, sizeof(own), own), 0);
    EXPECT_STREQ(own, "abcabc");
    // The source "cabc" starts two characters behind the destination and overlaps it.
    EXPECT_EQ(CopyBounded(own, sizeof(own), own + 2), 0);
    EXPECT_STREQ(own, "cabc");
}

TEST(TextBounded, ZeroBufferClearsExactlyCount) {
    char buffer[8] = "abcdefg";
    EXPECT_EQ(ZeroBuffer(buffer, 3), buffer);
    // Both strings are built with an explicit length, since the cleared bytes would otherwise end
    // them at once.
    EXPECT_EQ(std::string(buffer, 7), std::string("\0\0\0defg", 7));
    EXPECT_EQ(ZeroBuffer(buffer + 3, 0), buffer + 3);
    EXPECT_EQ(ZeroBuffer(buffer + 3, -4), buffer + 3);
    EXPECT_EQ(std::string(buffer + 3, 4), "defg");
}

TEST(TextCase, OnlyTheLettersAToZChange) {
    // The literals are split after \xdf because a hex escape takes in all hex digits that follow,
    // and the e would become part of it.
    EXPECT_STREQ(UpperCaseCopy("M\xfcller stra\xdf"
                               "e 12, \xe4\xf6"),
                 "M\xfcLLER STRA\xdf"
                 "E 12, \xe4\xf6");
    EXPECT_STREQ(LowerCaseCopy("M\xdcLLER @[Z] \xc4"), "m\xdcller @[z] \xc4");
    EXPECT_STREQ(UpperCaseCopy(""), "");

    const char* upper = UpperCaseCopy("eins");
    LowerCaseCopy("ZWEI");
    EXPECT_STREQ(upper, "EINS") << "each operation owns its buffer";
    UpperCaseCopy("drei");
    // A caller that needs two results of the same function must copy the first before the second
    // call.
    EXPECT_STREQ(upper, "DREI") << "the next call overwrites it";

    const std::string longText(2500, 'q');
    EXPECT_EQ(std::string(UpperCaseCopy(longText.c_str())), std::string(CASE_TEXT_SIZE - 1, 'Q'));
    EXPECT_EQ(std::string(LowerCaseCopy(std::string(1999, 'Q').c_str())), std::string(1999, 'q'));
}

TEST(TextSingleLine, EveryBreakBecomesOneBlank) {
    // "\r\n" is one break, but "\n\r" is two. A tab directly before a line feed goes with it,
    // other tabs stay, and only the lower case <br> counts. One final blank is removed at the end:
    // "a\n\n" becomes "a" with two blanks and keeps one.
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"eins\r\nzwei<br>drei\n", "eins zwei drei"},
        {"eins<BR>zwei<Br>", "eins<BR>zwei<Br>"},
        {"a\n\nb", "a  b"},
        {"a\r\n\nb", "a  b"},
        {"a\rb\r", "a b"},
        {"a\n\rb", "a  b"},
        {"a\t\nb", "a b"},
        {"a\tb\t", "a\tb\t"},
        {"a  \n", "a  "},
        {"a\n\n", "a "},
        {" ", ""},
        {"\n", ""},
        {"", ""},
        {"<br", "<br"},
        {"<br><br>x", "  x"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(ToSingleLine(c.text.c_str())), c.line) << c.text;
}

TEST(TextSingleLine, ALongerResultIsCutToTheBuffer) {
    const std::string longText(5000, 'w');
    EXPECT_EQ(std::string(ToSingleLine(longText.c_str())), std::string(SINGLE_LINE_SIZE - 1, 'w'));
    // Breaks of four characters shrink to one: 1999 of them still fill it.
    std::string breaks;
    // The 9990 characters built here shrink to 3996, so a limit applied to the input instead of
    // the result would stop too early.
    for (int i = 0; i < 1998; ++i) breaks += "x<br>";
    EXPECT_EQ(std::string(ToSingleLine(breaks.c_str())).size(), static_cast<size_t>(SINGLE_LINE_SIZE - 1));
    std::string cutAtABlank = std::string(1998, 'y') + "\nrest";
    EXPECT_EQ(std::string(ToSingleLine(cutAtABlank.c_str())), std::string(1998, 'y'))
        << "the blank at the cut end is removed like any final blank";
}

}  // namespace
}  // namespace quorva
