// The two rules of a bounded text: cut to fit, and whole pieces or nothing.
#include "quorva/basics/bounded_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorva {
namespace {

struct RuleCase {
    TextOverflow rule;
    size_t size;
    std::vector<std::string> pieces;
    std::string expected;
    bool whole;
};

TEST(BoundedText, EachRuleKeepsABeginningAndNeverWritesPastTheBuffer) {
    constexpr auto CUT = TextOverflow::CUT_TO_FIT;
    constexpr auto WHOLE = TextOverflow::WHOLE_PIECES;
    const std::vector<RuleCase> cases = {
        {CUT, 8, {"C:\\a", "\\", "b.txt"}, "C:\\a\\b.", false},
        {WHOLE, 8, {"C:\\a", "\\", "b.txt"}, "C:\\a\\", false},
        {CUT, 11, {"C:\\a", "\\", "b.txt"}, "C:\\a\\b.txt", true},
        {WHOLE, 11, {"C:\\a", "\\", "b.txt"}, "C:\\a\\b.txt", true},
        // Once something was left off, a later piece that would fit is not
        // taken: the text never has a gap.
        {CUT, 4, {"ab", "cd", "e"}, "abc", false},
        {WHOLE, 4, {"ab", "cd", "e"}, "ab", false},
        {CUT, 1, {"a"}, "", false},
        {WHOLE, 1, {""}, "", true},
    };
    for (const RuleCase& c : cases) {
        std::vector<char> buffer(c.size + 8, '#');
        BoundedText text(buffer.data(), c.size, c.rule);
        for (const std::string& piece : c.pieces) text.Append(piece.c_str());
        const std::string name = std::string(c.rule == CUT ? "cut" : "whole") + " in " + std::to_string(c.size);
        EXPECT_EQ(std::string(buffer.data()), c.expected) << name;
        EXPECT_EQ(text.Length(), c.expected.size()) << name;
        EXPECT_EQ(text.Full(), !c.whole) << name;
        EXPECT_EQ(std::string(buffer.data() + c.size, 8), std::string(8, '#')) << name << ": written past the end";
    }
}

TEST(BoundedText, ComposeTextAndTextsThatGoOn) {
    char out[6];
    EXPECT_TRUE(ComposeText(out, sizeof(out), TextOverflow::CUT_TO_FIT, {"ab", "", "cd"}));
    EXPECT_STREQ(out, "abcd");
    EXPECT_FALSE(ComposeText(out, sizeof(out), TextOverflow::WHOLE_PIECES, {"abc", "def"}));
    EXPECT_STREQ(out, "abc");

    char held[6] = "abc";
    BoundedText more = BoundedText::Continuing(held, sizeof(held), TextOverflow::WHOLE_PIECES);
    EXPECT_FALSE(more.Append("def"));
    EXPECT_STREQ(held, "abc");

    // A buffer without a terminator counts as cut to its size - 1.
    char unended[4] = {'w', 'x', 'y', 'z'};
    BoundedText cut = BoundedText::Continuing(unended, sizeof(unended), TextOverflow::CUT_TO_FIT);
    EXPECT_TRUE(cut.Full());
    EXPECT_STREQ(unended, "wxy");

    // The first piece of an overwriting text may be the buffer's own text.
    char own[8] = "abcdef";
    BoundedText::Overwriting(own, 4, TextOverflow::CUT_TO_FIT).Append(own + 1);
    EXPECT_STREQ(own, "bcd");
}

}  // namespace
}  // namespace quorva
