/*
 * Pins the results of the text routines byte by byte, from field splitting and trimming to
 * umlauts, wrapping, hex digits and name tables. Routines that change their argument get a
 * writable copy from Buffer or a local array, and the test looks at that copy afterwards. Routines
 * that return a text of their own are checked through the returned pointer, with their limits
 * taken from the size constants. Non-ASCII letters are written as byte escapes, so the expected
 * texts do not depend on the encoding of the source. One test replaces a platform call and has to
 * put it back before others run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/values/hex_digits.h"
#include "quorva/values/name_sort.h"
#include "quorva/values/text_fields.h"
#include "quorva/values/text_replace.h"
#include "quorva/values/text_trim.h"
#include "quorva/values/text_wrap.h"
#include "quorva/values/umlauts.h"
#include "quorva/values/wide_text.h"

namespace quorva {
namespace {

// A text in a heap buffer of exactly its size (plus room), as a caller holds it.
std::vector<char> Buffer(const std::string& text, size_t room = 0) {
    // The fill with '\0' supplies the terminator and also clears the extra room, so the text ends
    // properly whatever room is asked for.
    std::vector<char> buffer(text.size() + 1 + room, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    return buffer;
}

TEST(GetFieldTest, SplitsAtSeparatorAndDecodesCodes) {
    struct Case {
        const char* text;
        int index;
        char separator;
        const char* field;
    };
    // Indexes count from 0, and one outside the text gives an empty field. The split comes before
    // the decoding: code 59 is itself a semicolon, so decoding "x(CHR 59)y;z" first would leave
    // only "x" as field 0.
    const Case cases[] = {
        {"a;b;;d", 0, ';', "a"},
        {"a;b;;d", 1, ';', "b"},
        {"a;b;;d", 2, ';', ""},
        {"a;b;;d", 3, ';', "d"},
        {"a;b;;d", 7, ';', ""},
        {"a;b;;d", -1, ';', ""},
        {"", 0, ';', ""},
        {";", 1, ';', ""},
        {"x(CHR 59)y;z", 0, ';', "x;y"},
        {"a,b(CHR 44)c", 1, ',', "b,c"},
        {"1\t2\t3", 2, '\t', "3"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.field, GetField(c.text, c.index, c.separator)) << c.text << " #" << c.index;
    }
}

TEST(GetFieldTest, LongFieldIsCutToItsBuffer) {
    const std::string text = std::string(5000, 'x') + ";y";
    const char* field = GetField(text.c_str(), 0, ';');
    EXPECT_EQ(static_cast<size_t>(FIELD_TEXT_SIZE - 1), std::strlen(field));
    // The cut concerns only the returned copy: the search for the separator still passes all 5000
    // characters to reach the second field.
    EXPECT_STREQ("y", GetField(text.c_str(), 1, ';'));
}

TEST(CountFieldsTest, CountsSeparatorsPlusOne) {
    EXPECT_EQ(4, CountFields("a;b;;d", ';'));
    // An empty text has no fields at all, although a lone separator makes two empty ones.
    EXPECT_EQ(0, CountFields("", ';'));
    EXPECT_EQ(1, CountFields("abc", ';'));
    EXPECT_EQ(2, CountFields(";", ';'));
}

TEST(DecodeChrSequencesTest, ReplacesClosedChrGroups) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    // A group runs from the first open parenthesis to the next closing one. In "a(b(CHR 65)" it
    // starts before the b, so "(b" disappears together with the code and "aA" remains. A closed
    // group without a code, such as "(a)", is kept as it is.
    const Case cases[] = {
        {"x(CHR 59)y", "x;y"},
        {"f(a)(CHR 59)", "f(a);"},
        {"a(CHR 59", "a(CHR 59"},  // never closed: kept
        {"a(b(CHR 65)", "aA"},  // the open group (b is dropped
        {"(a(b)c", "(a(b)c"},  // no (CHR at all: unchanged
        {"(CHR 65)(CHR 66)", "AB"},
        {"(CHR  67)", "C"},  // atoi skips blanks
        {"(CHR 321)", "A"},  // low 8 bits: 321 - 256 = 65
        {"a(CHR 0)b", "a"},  // code 0 ends the text
        {"(CHR x)", ""},  // no digits: code 0
        {"(chr 65)(CHR 66)", "(chr 65)B"},  // lower case is no code
        {"((CHR 65)", "A"},
    };
    for (const Case& c : cases) {
        std::vector<char> text = Buffer(c.text);
        // The decoding works in place and hands back the pointer it was given, which it can do
        // because a code group is longer than its one character.
        EXPECT_EQ(text.data(), DecodeChrSequences(text.data()));
        EXPECT_STREQ(c.decoded, text.data()) << c.text;
    }
}

// The text has 16000 characters and shrinks to 2000, so a working copy of limited size would show
// as a shortened result.
TEST(DecodeChrSequencesTest, HandlesTextsLongerThanAnyBuffer) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "(CHR 65)";
    std::vector<char> buffer = Buffer(text);
    DecodeChrSequences(buffer.data());
    EXPECT_EQ(std::string(2000, 'A'), buffer.data());
}

TEST(CutAtSemicolonTest, DropsTrailingComment) {
    // Only the first semicolon matters, and the blank before it stays: trimming is left to the
    // caller.
    std::vector<char> text = Buffer("key=value ; comment; more");
    EXPECT_STREQ("key=value ", CutAtSemicolon(text.data()));
    std::vector<char> plain = Buffer("no comment");
    EXPECT_STREQ("no comment", CutAtSemicolon(plain.data()));
}

TEST(TrimTest, TrimBlanksAndCollapseBlanks) {
    struct Case {
        const char* text;
        const char* trimmed;
        const char* collapsed;
    };
    // Both functions remove blanks and tabs at the ends. Inside the text only CollapseBlanks acts,
    // and only on runs of blanks: in "a \t  b" the two blanks after the tab become one.
    const Case cases[] = {
        {"  abc  ", "abc", "abc"},
        {"\t a b \t", "a b", "a b"},
        {" \t \t", "", ""},
        {"", "", ""},
        {"a   b    c", "a   b    c", "a b c"},
        {"a \t  b", "a \t  b", "a \t b"},  // tabs are not collapsed
        {"x", "x", "x"},
    };
    for (const Case& c : cases) {
        std::vector<char> trimmed = Buffer(c.text);
        EXPECT_EQ(trimmed.data(), TrimBlanks(trimmed.data()));
        EXPECT_STREQ(c.trimmed, trimmed.data()) << "[" << c.text << "]";
        // The first copy has already been trimmed in place, so the second function needs a fresh
        // one.
        std::vector<char> collapsed = Buffer(c.text);
        EXPECT_STREQ(c.collapsed, CollapseBlanks(collapsed.data())) << "[" << c.text << "]";
    }
}

TEST(TrimTest, StripQuotes) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    // A text that starts with a quote ends at the next one, whatever follows: "'a'b" gives "a".
    // Without a quote at the start only a final quote is dropped, so the one inside "a'b" stays.
    const Case cases[] = {
        {"'abc'", "abc"}, {"'abc", "abc"}, {"abc'", "abc"}, {"'a'b", "a"},  {"''", ""},
        {"'", ""},        {"", ""},        {"abc", "abc"},  {"a'b", "a'b"}, {"'a b' c'", "a b"},
    };
    for (const Case& c : cases) {
        std::vector<char> text = Buffer(c.text);
        EXPECT_STREQ(c.stripped, StripQuotes(text.data())) << "[" << c.text << "]";
    }
}

TEST(UmlautTest, ToUpperGermanUpperCasesCopyAndAsciiOfCaller) {
    std::vector<char> text = Buffer(
        "M\xFCller stra\xDF"
        "e \xE4\xF6\xFC");
    // Two results come from one call: the returned copy has the umlauts in upper case as well,
    // while the text of the caller changes only in its letters a to z.
    EXPECT_STREQ(
        "M\xDCLLER STRA\xDF"
        "E \xC4\xD6\xDC",
        ToUpperGerman(text.data()));
    EXPECT_STREQ(
        "M\xFCLLER STRA\xDF"
        "E \xE4\xF6\xFC",
        text.data());
}

TEST(UmlautTest, ToUpperGermanCutsCopyOfLongText) {
    std::vector<char> text = Buffer(std::string(4000, 'a'));
    EXPECT_EQ(static_cast<size_t>(UMLAUT_TEXT_SIZE - 1), std::strlen(ToUpperGerman(text.data())));
    // The limit holds for the copy only; the caller's text is converted to its end.
    EXPECT_EQ(std::string(4000, 'A'), text.data());
}

TEST(UmlautTest, TransliterateUmlauts) {
    EXPECT_STREQ(
        "Groe\xDF"
        "e",
        TransliterateUmlauts("Gr\xF6\xDF"
                             "e"));
    EXPECT_STREQ("AeOeUeaeoeue", TransliterateUmlauts("\xC4\xD6\xDC\xE4\xF6\xFC"));
    // A pair that no longer fits is left off whole.
    const std::string text = std::string(UMLAUT_TEXT_SIZE - 2, 'x') + "\xE4";
    // One place is left before the terminator, but "ae" needs two.
    const char* result = TransliterateUmlauts(text.c_str());
    EXPECT_EQ(std::string(UMLAUT_TEXT_SIZE - 2, 'x'), result);
}

TEST(UmlautTest, Utf8AndLatin1ConvertTheSevenLetters) {
    // The last byte is a Latin-1 é, which is not one of the seven letters and so passes unchanged
    // in both directions, even though it is not valid UTF-8 by itself.
    const std::string latin1 = "\xC4\xD6\xDC\xE4\xF6\xFC\xDF-\xE9";
    const std::string utf8 = "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F-\xE9";
    // Seven letters grow from one byte to two, so seven bytes of room are exactly enough.
    std::vector<char> grown = Buffer(latin1, 7);
    Latin1UmlautsToUtf8(grown.data(), grown.size());
    EXPECT_EQ(utf8, grown.data());

    // This direction only shortens the text and therefore needs no room.
    std::vector<char> shrunk = Buffer(utf8);
    Utf8UmlautsToLatin1(shrunk.data());
    EXPECT_EQ(latin1, shrunk.data());

    // Other UTF-8 sequences stay: é is C3 A9.
    std::vector<char> other = Buffer("caf\xC3\xA9 \xC3");
    // The final C3 is followed by the terminator, so it starts no pair and must be kept without
    // reading further.
    EXPECT_STREQ("caf\xC3\xA9 \xC3", Utf8UmlautsToLatin1(other.data()));
}

TEST(UmlautTest, Latin1ToUtf8ConvertsOnlyWhatFits) {
    struct Case {
        size_t room;
        const char* result;
    };
    // Letters are converted from the left as long as a spare byte is left. With room 1 only the
    // first one changes and the others stay Latin-1, so a buffer that is too small ends up with a
    // mixture of both encodings.
    const Case cases[] = {
        {0, "\xE4x\xF6y\xFC"},
        {1, "\xC3\xA4x\xF6y\xFC"},
        {2, "\xC3\xA4x\xC3\xB6y\xFC"},
        {3, "\xC3\xA4x\xC3\xB6y\xC3\xBC"},
        {10, "\xC3\xA4x\xC3\xB6y\xC3\xBC"},
    };
    for (const Case& c : cases) {
        std::vector<char> text = Buffer("\xE4x\xF6y\xFC", c.room);
        Latin1UmlautsToUtf8(text.data(), text.size());
        EXPECT_STREQ(c.result, text.data()) << "room " << c.room;
    }
    // Without a terminator the given size is all that bounds the reading, and there is no spare
    // byte for a conversion.
    char unterminated[3] = {'\xE4', '\xE4', '\xE4'};
    Latin1UmlautsToUtf8(unterminated, sizeof(unterminated));
    EXPECT_EQ('\xE4', unterminated[2]);
}

TEST(ReplaceAllTest, ReplacesFromTheLeftWithoutOverlap) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    };
    // Matches are taken from the left and the search goes on behind them: "aaaa" holds "aa" at 0
    // and 2, which gives "aa" and not a further reduced "a". An empty search text matches nothing.
    const Case cases[] = {
        {"abcabc", "b", "xx", "axxcaxxc"},
        {"abc", "", "xx", "abc"},
        {"aaaa", "aa", "a", "aa"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "abc", "", ""},
        {"abc", "x", "y", "abc"},
        {"a", "a", "aa", "aa"},  // the replacement is not searched again
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.result, ReplaceAll(c.text, c.search, c.replacement)) << c.text;
    }
}

TEST(ReplaceAllTest, GrowingResultIsCutToItsBuffer) {
    const std::string text(2000, 'a');
    // The full result would be 4000 characters, twice the input, so the limit has to be kept while
    // writing and not just checked against the input.
    const char* result = ReplaceAll(text.c_str(), "a", "bb");
    EXPECT_EQ(std::string(REPLACE_TEXT_SIZE - 1, 'b'), result);
}

TEST(WrapTextTest, BreaksAfterBlankWhenNextWordWouldNotFit) {
    struct Case {
        const char* text;
        int width;
        const char* plain;
        const char* markup;
    };
    // A word counts with the blank behind it. At width 7 "aaa bbb " would take 8, so the break
    // comes after "aaa ", but "bbb ccc" at the end of the text has no such blank and fits with
    // exactly 7. The blank before a break is kept.
    const Case cases[] = {
        {"aaa bbb ccc", 7, "aaa \nbbb ccc", "aaa <br>bbb ccc"},
        {"aaa bbb ccc", 11, "aaa bbb ccc", "aaa bbb ccc"},
        {"aaa bbb ccc", 8, "aaa bbb \nccc", "aaa bbb <br>ccc"},
        {"abcdefghij kl", 4, "abcdefghij \nkl", "abcdefghij <br>kl"},  // long words stay whole
        {"a b c", 1, "a \nb \nc", "a <br>b <br>c"},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.plain, WrapText(c.text, false, c.width)) << c.text << " / " << c.width;
        EXPECT_STREQ(c.markup, WrapText(c.text, true, c.width)) << c.text << " / " << c.width;
    }
    EXPECT_STREQ("aaa |bbb ccc", WrapTextWith("aaa bbb ccc", '|', 7));
}

TEST(WrapTextTest, FunctionsKeepTheirOwnBuffers) {
    // Both pointers are held across the two calls, so a shared buffer would show the second result
    // twice.
    const char* plain = WrapText("aaa bbb ccc", false, 7);
    const char* with = WrapTextWith("aaa bbb ccc", '|', 7);
    EXPECT_STREQ("aaa \nbbb ccc", plain);
    EXPECT_STREQ("aaa |bbb ccc", with);
}

TEST(WrapTextTest, ResultIsCutBeforeItsBufferEnds) {
    std::string text;
    // At width 2 a break follows each word, so 4500 characters would grow to about 10500, far more
    // than the input.
    for (int i = 0; i < 1500; ++i) text += "ab ";
    const char* result = WrapText(text.c_str(), true, 2);
    EXPECT_LT(std::strlen(result), static_cast<size_t>(WRAP_TEXT_SIZE));
    // Nothing but whole pieces: the text never ends in a torn "<br>".
    const std::string wrapped = result;
    for (const char* torn : {"<", "<b", "<br"}) {
        EXPECT_NE(torn, wrapped.substr(wrapped.size() - std::strlen(torn)));
    }
    // A word with its break has 7 characters. A remainder of 3 means that the last "ab " still
    // fitted but its break did not.
    EXPECT_TRUE(wrapped.size() % 7 == 0 || wrapped.size() % 7 == 3) << "whole pieces of \"ab <br>\"";
}

TEST(WideToAnsiTest, ConvertsTrimsAndDropsNull) {
    struct Case {
        std::vector<uint16_t> wide;
        const char* text;
    };
    // The word null counts as no text, and it is recognised after trimming, as the blanks around
    // it in the first row show. "nullx" is an ordinary text. A null expected text marks the row
    // whose result differs by platform.
    const Case cases[] = {
        {{' ', 'n', 'u', 'l', 'l', ' ', 0}, ""},
        {{'n', 'u', 'l', 'l', 'x', 0}, "nullx"},
        {{'\t', 'M', 0xFC, 'l', 'l', 'e', 'r', ' ', 0}, "M\xFCller"},
        {{0x20AC, '5', 0}, nullptr},  // the euro sign: '?' on POSIX, 0x80 in code page 1252
        {{0}, ""},
    };
    for (const Case& c : cases) {
        const char* text = WideToAnsi(c.wide.data());
        if (c.text != nullptr) {
            EXPECT_STREQ(c.text, text);
        } else {
            // Whichever byte stands for the euro sign, it is one byte, and the 5 follows it.
            EXPECT_EQ(2u, std::strlen(text));
        }
    }
    EXPECT_STREQ("", WideToAnsi(nullptr));
}

TEST(WideToAnsiTest, UnmappableCharactersBecomeTheDefaultCharacter) {
    const uint16_t wide[] = {'a', 0x4E2D, 'b', 0x0416, 'c', 0};  // a CJK and a Cyrillic letter
    // One default character stands for one lost letter, so the positions of the others are kept.
    EXPECT_STREQ("a?b?c", WideToAnsi(wide));
}

TEST(WideToAnsiTest, LongTextIsCutToItsBuffer) {
    // The vector adds no terminator by itself, hence the zero appended next.
    std::vector<uint16_t> wide(5000, 'x');
    wide.push_back(0);
    EXPECT_EQ(static_cast<size_t>(WIDE_TEXT_SIZE - 1), std::strlen(WideToAnsi(wide.data())));
}

TEST(WideToAnsiTest, GoesThroughThePlatformConversion) {
    // The counter is static because a lambda without captures can use a static local but not an
    // ordinary one. It is set to 0 separately, since a static keeps its value when the test is
    // repeated in one process.
    static int calls;
    calls = 0;
    // The replacement returns a length and writes no terminator, so WideToAnsi has to end the text
    // itself.
    platform::Os().wideToAnsi = [](const uint16_t*, int, char* out, int capacity) {
        ++calls;
        const char text[] = "  from the platform ";
        const int length =
            static_cast<int>(sizeof(text) - 1) < capacity ? static_cast<int>(sizeof(text) - 1) : capacity;
        std::memcpy(out, text, static_cast<size_t>(length));
        return length;
    };
    const uint16_t wide[] = {'x', 0};
    // The blanks around the replacement's text are gone, which shows that trimming follows the
    // conversion.
    EXPECT_STREQ("from the platform", WideToAnsi(wide));
    EXPECT_EQ(1, calls);
    // The table of system calls is shared, so the replacement would otherwise answer later tests
    // as well.
    platform::RestoreSystemCalls();
}

TEST(HexTest, HexToInt) {
    struct Case {
        const char* text;
        int value;
    };
    // Anything above the decimal digits counts as its code minus 55: A is 65 - 55 = 10, G gives
    // 16, and a lower case f gives 102 - 55 = 47, so "1f" is 63. Nine digits push the leading 1
    // out of 32 bits and leave 0.
    const Case cases[] = {
        {"1F", 31},
        {"0", 0},
        {"", 0},
        {"FF", 255},
        {"7FFFFFFF", 0x7FFFFFFF},
        {"100000000", 0},  // wraps
        {"1f", 16 + ('f' - 55)},  // lower case is no digit here
        {"G", 16},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, HexToInt(c.text)) << c.text;
}

TEST(HexTest, HexPairToByteUpperCasesCaller) {
    struct Case {
        const char* text;
        uint8_t value;
        const char* after;
    };
    // Only two characters make the byte, but the whole text is changed to upper case, as "A5xyz"
    // shows. For "1" the terminator is the second digit: 16 - 48 = -32, which is 224 as a byte.
    const Case cases[] = {
        {"7e", 0x7E, "7E"},
        {"ff", 0xFF, "FF"},
        {"00", 0x00, "00"},
        {"A5xyz", 0xA5, "A5XYZ"},
        {"1", static_cast<uint8_t>(1 * 16 - 48), "1"},  // the terminator counts as code 0
    };
    for (const Case& c : cases) {
        std::vector<char> text = Buffer(c.text);
        EXPECT_EQ(c.value, HexPairToByte(text.data())) << c.text;
        EXPECT_STREQ(c.after, text.data());
    }
}

// A table of names in fixed slots, as the directory tables hold them.
std::vector<char> NameTable(const std::vector<std::string>& names, int width, char filler = '#') {
    std::vector<char> table(names.size() * static_cast<size_t>(width), filler);
    for (size_t i = 0; i < names.size(); ++i) {
        // A name must be shorter than the slot, because its terminator is copied too. The rest of
        // the slot keeps the filler, which makes later writes there visible.
        std::memcpy(table.data() + i * width, names[i].c_str(), names[i].size() + 1);
    }
    return table;
}

std::vector<std::string> Names(const std::vector<char>& table, int width) {
    std::vector<std::string> names;
    // Reads each slot up to its terminator, so it suits only tables whose names have one.
    for (size_t i = 0; i < table.size(); i += width) names.emplace_back(table.data() + i);
    return names;
}

TEST(SortNamesTest, SortsByUpperCasedKey) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> sorted;
    };
    // b and B have the same key and come out in reverse order, so the sort does not keep the order
    // of equal names. The umlaut row needs bytes compared as unsigned: as a signed char E4 would
    // be negative and come first.
    const Case cases[] = {
        {{"b", "B", "a"}, {"a", "B", "b"}},
        {{"zeta", "Alpha", "beta", "alp"}, {"alp", "Alpha", "beta", "zeta"}},
        {{"\xE4rger", "Zebra", "apfel"}, {"apfel", "Zebra", "\xE4rger"}},  // umlauts above Z
        {{"a_b", "aB"}, {"aB", "a_b"}},  // key AB < A_B
        {{"x"}, {"x"}},
    };
    for (const Case& c : cases) {
        std::vector<char> table = NameTable(c.names, 16);
        EXPECT_EQ(0, SortNames(table.data(), static_cast<int>(c.names.size()), 16));
        EXPECT_EQ(c.sorted, Names(table, 16));
    }
}

TEST(SortNamesTest, ExchangesTextsOnlyAndKeepsRestOfSlots) {
    std::vector<char> table = NameTable({"bbbbbb", "a"}, 8, '#');
    SortNames(table.data(), 2, 8);
    // Only "a" and its terminator are written over "bbbbbb", so four old letters, the old
    // terminator and the filler remain behind them. The length is given because the expected bytes
    // contain zeros.
    EXPECT_EQ(std::string("a\0bbbb\0#", 8), std::string(table.data(), 8));
    EXPECT_EQ(std::string("bbbbbb\0#", 8), std::string(table.data() + 8, 8));
}

TEST(SortNamesTest, NamesOfAnyLengthAndFullSlots) {
    const std::string longA(300, 'a');
    // The names differ only in their 300th character, so a key cut any shorter would find them
    // equal.
    const std::string longB = std::string(299, 'a') + "b";
    std::vector<char> table = NameTable({longB, longA}, 400);
    SortNames(table.data(), 2, 400);
    EXPECT_EQ(longA, table.data());
    EXPECT_EQ(longB, table.data() + 400);

    // Slots of 3 bytes filled without a terminator.
    char full[] = {'c', 'c', 'c', 'a', 'a', 'a'};
    // The slot width alone ends these names; reading on to a terminator would run into the next
    // slot and past the array.
    SortNames(full, 2, 3);
    EXPECT_EQ(std::string("aaaccc"), std::string(full, 6));
}

}  // namespace
}  // namespace quorva
