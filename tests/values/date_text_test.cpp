/*
 * Checks the text forms of dates and times in both directions: what the formatters write, which
 * texts the parsers take, and that one reads back the other. ParseDate and ParseTime trim the text
 * they are given in place, so they get a writable copy from Buffer; ParseDateTime takes constant
 * text and leaves it alone. A refused text sets the result to zero. The parsers hardly check
 * ranges, and numbers are cut to the width of their field, so a parsed value still needs the
 * validity checks of the date arithmetic.
 */
#include "quorva/values/date_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "date_time_values.h"

namespace quorva {
namespace {

using testing::Make;
using testing::Same;
using testing::Show;

// The terminating zero has to be added by hand, since the range of a std::string ends before it.
std::vector<char> Buffer(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

TEST(DateTextTest, EveryFormOfOneValue) {
    const DateTime value = Make(2007, 12, 24, 13, 5, 9);
    EXPECT_STREQ("24.12.2007", FormatDate(&value.datePart));
    EXPECT_STREQ("13:05:09", FormatTime(&value.timePart));
    // Two blanks stand between date and time in this form.
    EXPECT_STREQ("24.12.2007  13:05:09", FormatDateTime(&value));
    EXPECT_STREQ("24122007", FormatDateDigits(&value.datePart));
    EXPECT_STREQ("241207", FormatDateDigitsShort(&value.datePart));
    EXPECT_STREQ("20071224", FormatDateSortable(&value.datePart));
    EXPECT_STREQ("130509", FormatTimeDigits(&value.timePart));
    EXPECT_STREQ("24122007130509", FormatDateTimeDigits(&value));
    EXPECT_STREQ("241207130509", FormatDateTimeDigitsShort(&value));
    EXPECT_STREQ("20071224130509", FormatDateTimeStamp(&value));
}

TEST(DateTextTest, EmptyValue) {
    const DateTime empty = Make(0, 0, 0);
    EXPECT_STREQ("__.__.____", FormatDate(&empty.datePart));
    EXPECT_STREQ("__.__.____  00:00:00", FormatDateTime(&empty));
    EXPECT_STREQ("00000000", FormatDateSortable(&empty.datePart));
    // The short year is the year less 1900 when it lies before 2000, so year 0 gives -1900. This
    // form has no placeholder for the empty date.
    EXPECT_STREQ("0000-1900", FormatDateDigitsShort(&empty.datePart));
    // Only year 0 counts: day and month are not looked at.
    const DatePart noYear = {0, 12, 24};
    EXPECT_STREQ("__.__.____", FormatDate(&noYear));
}

// From 2000 on 2000 is subtracted, before that 1900, and the result is padded to two places but
// not cut: 2100 gives 100 and 1899 gives -1. 1900 and 2000 give the same text, so the form cannot
// be read back outside 1951..2050.
TEST(DateTextTest, ShortYear) {
    struct Case {
        int year;
        const char* text;
    };
    const Case cases[] = {{1999, "010199"}, {2007, "010107"}, {2100, "0101100"},
                          {1899, "0101-1"}, {1900, "010100"}, {2000, "010100"}};
    for (const Case& c : cases) {
        const DatePart date = {static_cast<uint16_t>(c.year), 1, 1};
        EXPECT_STREQ(c.text, FormatDateDigitsShort(&date)) << c.year;
    }
}

// The formatters return pointers to storage of their own. If FormatDateTime built its text by way
// of FormatDate, the text held in date would change from "24.12.2007" to "02.01.1999". Nothing is
// promised about a second call of the same form.
TEST(DateTextTest, EachFormKeepsItsOwnBuffer) {
    const DateTime a = Make(2007, 12, 24, 13, 5, 9);
    const DateTime b = Make(1999, 1, 2, 3, 4, 5);
    const char* date = FormatDate(&a.datePart);
    const char* time = FormatTime(&a.timePart);
    const char* digits = FormatDateDigits(&a.datePart);
    const char* shortDigits = FormatDateDigitsShort(&a.datePart);
    const char* sortable = FormatDateSortable(&a.datePart);
    const char* timeDigits = FormatTimeDigits(&a.timePart);
    // The two-part forms leave the one-part texts a caller still holds alone.
    EXPECT_STREQ("02.01.1999  03:04:05", FormatDateTime(&b));
    EXPECT_STREQ("02011999030405", FormatDateTimeDigits(&b));
    EXPECT_STREQ("020199030405", FormatDateTimeDigitsShort(&b));
    EXPECT_STREQ("19990102030405", FormatDateTimeStamp(&b));
    EXPECT_STREQ("24.12.2007", date);
    EXPECT_STREQ("13:05:09", time);
    EXPECT_STREQ("24122007", digits);
    EXPECT_STREQ("241207", shortDigits);
    EXPECT_STREQ("20071224", sortable);
    EXPECT_STREQ("130509", timeDigits);
}

TEST(DateTextTest, OutOfRangeFieldsAreCutToTheBuffer) {
    const DateTime wild = Make(65535, 255, 200, 255, 255, 255);
    // The full text "200.255.65535" has 13 characters; 11 of them are kept.
    EXPECT_STREQ("200.255.655", FormatDate(&wild.datePart));
    EXPECT_STREQ("255:255:255", FormatTime(&wild.timePart));
    // The text fills its buffer up to the terminating zero.
    EXPECT_EQ(static_cast<size_t>(DATE_TIME_TEXT_SIZE - 1), std::strlen(FormatDateTime(&wild)));
    EXPECT_STREQ("20025565535", FormatDateDigits(&wild.datePart));
    // The short year is 65535 - 2000 = 63535, which is not shortened to two digits.
    EXPECT_STREQ("20025563535", FormatDateDigitsShort(&wild.datePart));
    EXPECT_STREQ("65535255200", FormatDateSortable(&wild.datePart));
    EXPECT_STREQ("20025565535255255255", FormatDateTimeDigits(&wild));
}

// The numbers are the values expected after narrowing, so 300 as a day appears as 44 (300 - 256).
// Refused texts carry zeros.
struct DateCase {
    const char* text;
    bool accepted;
    int year, month, day;
};

// Eight digits are read day first if the last four make a year of 1900 or later, otherwise year
// first. "20071224" ends in 1224 and so starts with its year. A real month and day give at most
// 1231, so a sortable date is not mistaken for the other form; a day-first date before 1900 is, as
// "01011899" shows.
const DateCase DATE_CASES[] = {
    {"24.12.2007", true, 2007, 12, 24},
    {"1.2.", true, 2000, 2, 1},  // year left out
    {"1.2.50", true, 2050, 2, 1},  // two-digit years: 0..50 are 2000..2050
    {"1.2.51", true, 1951, 2, 1},  // 51..99 are 1951..1999
    {"1.2.99", true, 1999, 2, 1},
    {"1.2.100", true, 100, 2, 1},  // 100 and more stay
    {"1.2.0", true, 2000, 2, 1},
    {"__.__.____", true, 0, 0, 0},
    {"..", true, 0, 0, 0},
    {"0.5.0", true, 0, 5, 0},  // day 0 and no year: the date keeps year 0
    {"45.13.2007", true, 2007, 13, 45},  // no range checks
    {"1.2.-1", true, 65535, 2, 1},  // the year keeps its low 16 bits
    {"300.2.2007", true, 2007, 2, 44},  // the day keeps its low 8 bits
    {"24122007", true, 2007, 12, 24},  // DDMMYYYY
    {"20071224", true, 2007, 12, 24},  // YYYYMMDD
    {"01011899", true, 101, 18, 99},  // day first, but the last four are below 1900
    {"241207", true, 2007, 12, 24},  // DDMMYY
    {"010151", true, 1951, 1, 1},
    {"010150", true, 2050, 1, 1},
    {"1/12/2007", true, 2007, 12, 1},  // 9 characters: a 0 in front
    {"24-12-2007", true, 2007, 12, 24},
    {"  24.12.2007 ", true, 2007, 12, 24},
    {"\t24 12 2007\t", true, 2007, 12, 24},
    {"24.12", false, 0, 0, 0},
    {"2412200", false, 0, 0, 0},
    {"", false, 0, 0, 0},
    {"1.2.3.4", false, 0, 0, 0},
    {"24.12.2007             ", true, 2007, 12, 24},
    {"1234567890.1234567890", false, 0, 0, 0},  // two points, but longer than the buffer
    {"1.1.                 2007", false, 0, 0, 0},
};

TEST(ParseDateTest, TableOfForms) {
    for (const DateCase& c : DATE_CASES) {
        std::vector<char> text = Buffer(c.text);
        DatePart date;
        // The filling makes a field the parser forgot to write stand out, above all on refusal,
        // where zeros are expected.
        std::memset(&date, 0x77, sizeof(date));
        EXPECT_EQ(c.accepted, ParseDate(&date, text.data())) << "[" << c.text << "]";
        const DatePart expected = {static_cast<uint16_t>(c.year), static_cast<uint8_t>(c.month),
                                   static_cast<uint8_t>(c.day)};
        EXPECT_TRUE(Same(expected, date))
            << "[" << c.text << "] gave " << date.year << "-" << int{date.month} << "-" << int{date.day};
    }
}

// Blanks and tabs go from both ends, and the caller's own buffer holds the shortened text
// afterwards.
TEST(ParseDateTest, LeavesCallersTextTrimmed) {
    std::vector<char> text = Buffer("  24.12.2007 ");
    DatePart date;
    EXPECT_TRUE(ParseDate(&date, text.data()));
    EXPECT_STREQ("24.12.2007", text.data());
    std::vector<char> time = Buffer("\t7:05:00  ");
    TimePart clock;
    EXPECT_TRUE(ParseTime(&clock, time.data()));
    EXPECT_STREQ("7:05:00", time.data());
}

TEST(ParseDateTest, OverLongTextIsRefusedWhateverItsForm) {
    // 20 characters after trimming, with exactly two points.
    std::vector<char> text = Buffer("24.12.00000000002007");
    DatePart date;
    // Leading zeros count towards the length, though the year would still be 2007. The limit
    // applies after trimming, so blanks at the ends do no harm.
    EXPECT_FALSE(ParseDate(&date, text.data()));
    EXPECT_TRUE(Same(DatePart{0, 0, 0}, date));
    // 19 characters are still read.
    std::vector<char> fits = Buffer("24.12.0000000002007");
    EXPECT_TRUE(ParseDate(&date, fits.data()));
    EXPECT_TRUE(Same(DatePart{2007, 12, 24}, date));
}

TEST(ParseTimeTest, TableOfForms) {
    struct Case {
        const char* text;
        bool accepted;
        int hour, minute, second;
    };
    // Without two colons the length decides: six characters are HHMMSS, and seven get a 0 in front
    // and are read at fixed places with the separators skipped unseen. "1234567" becomes
    // "01234567" and gives 01, 34 and 67. "300:0:0" does have its colons, so the hour is read
    // whole and cut to 44.
    const Case cases[] = {
        {"13:05:09", true, 13, 5, 9},
        {"7:05:00", true, 7, 5, 0},
        {"070500", true, 7, 5, 0},
        {"7.05.00", true, 7, 5, 0},
        {"07-05-00", true, 7, 5, 0},
        {"12:30", false, 0, 0, 0},
        {"::", true, 0, 0, 0},
        {"99:99:99", true, 99, 99, 99},
        {"300:0:0", true, 44, 0, 0},
        {"", false, 0, 0, 0},
        {"1234567", true, 1, 34, 67},
        {"12:30:00:00", false, 0, 0, 0},
        {"12:30:0000000000000000", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<char> text = Buffer(c.text);
        TimePart time;
        std::memset(&time, 0x77, sizeof(time));
        EXPECT_EQ(c.accepted, ParseTime(&time, text.data())) << "[" << c.text << "]";
        const TimePart expected = {static_cast<uint8_t>(c.hour), static_cast<uint8_t>(c.minute),
                                   static_cast<uint8_t>(c.second), 0};
        EXPECT_TRUE(Same(expected, time)) << "[" << c.text << "]";
    }
}

TEST(ParseDateTimeTest, TableOfForms) {
    struct Case {
        const char* text;
        bool accepted;
        DateTime value;
    };
    // The length is looked at before any blank: 14 characters are split 8 + 6 and 12 are split 6 +
    // 6. Other texts are split at the first blank after the date. "24.13 13:05:09" happens to have
    // 14, so its parts are "24.13 13" and ":05:09", and the empty hour reads as 0.
    const Case cases[] = {
        {"24.12.2007  13:05:09", true, Make(2007, 12, 24, 13, 5, 9)},
        {"24122007130509", true, Make(2007, 12, 24, 13, 5, 9)},
        {"20071224130509", true, Make(2007, 12, 24, 13, 5, 9)},
        {"241207130509", true, Make(2007, 12, 24, 13, 5, 9)},
        {"__.__.____  00:00:00", true, Make(0, 0, 0)},
        {"  1.2.  7:05:00", true, Make(2000, 2, 1, 7, 5, 0)},  // leading blanks never split
        {"31.12.07 12:00", false, Make(0, 0, 0)},  // 14 characters: split 8 + 6, time fails
        {"24.12.2007", false, Make(0, 0, 0)},  // no time
        {"24.12.2007 ", false, Make(0, 0, 0)},
        {"24.13  13:05:09", false, Make(0, 0, 0)},  // date fails, time not read
        {"24.12.2007 12:30", false, Make(0, 0, 0)},
        {"24.13 13:05:09", true, Make(24, 3, 13, 0, 5, 9)},  // 14 characters: YYYYMMDD of "24.13 13"
        {"", false, Make(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const std::string before = c.text;
        // Ones in all fields show that a refusal clears date and time alike, even when the date
        // part alone was good.
        DateTime value = Make(1, 1, 1, 1, 1, 1);
        EXPECT_EQ(c.accepted, ParseDateTime(&value, c.text)) << "[" << c.text << "]";
        EXPECT_TRUE(Same(c.value, value)) << "[" << c.text << "] gave " << Show(value);
        EXPECT_EQ(before, c.text);
    }
}

TEST(ParseDateTimeTest, OverLongTextIsRefused) {
    // The date and time take 19 characters, so 81 blanks make 100, one too many. Unlike in
    // ParseDate, blanks at the end count towards this limit.
    const std::string text = "24.12.2007 13:05:09" + std::string(81, ' ');  // 100 characters
    DateTime value = Make(1, 1, 1);
    EXPECT_FALSE(ParseDateTime(&value, text.c_str()));
    EXPECT_TRUE(Same(Make(0, 0, 0), value));
    const std::string fits = "24.12.2007 13:05:09" + std::string(80, ' ');
    EXPECT_TRUE(ParseDateTime(&value, fits.c_str()));
    // A part longer than what the date parser reads fails the whole text.
    const std::string longDate = std::string(30, '1') + " 13:05:09";
    EXPECT_FALSE(ParseDateTime(&value, longDate.c_str()));
    EXPECT_TRUE(Same(Make(0, 0, 0), value));
}

// Every text form reads back to its value, over a spread of dates.
TEST(DateTextRoundTripTest, FormsParseBackToTheirValue) {
    // 1951 and 2050 are the ends of the range that two-digit years can express, so the short form
    // can take part here.
    const int years[] = {1951, 1999, 2000, 2007, 2038, 2050};
    // The short form is left out for these years: 1900 would be written as 00 and read back as
    // 2000. 1900 is also the earliest year that eight digits still read day first.
    const int longYears[] = {1900, 2100, 9999};
    for (int year : years) {
        for (int month = 1; month <= 12; ++month) {
            // Day 31 is used in short months too; neither the formatters nor the parsers object to
            // 31 February.
            for (int day : {1, 9, 10, 28, 31}) {
                const DateTime value = Make(year, month, day, 23, 59, 58);
                const std::string shown = Show(value);
                std::vector<char> date = Buffer(FormatDate(&value.datePart));
                DatePart datePart;
                EXPECT_TRUE(ParseDate(&datePart, date.data())) << shown;
                EXPECT_TRUE(Same(value.datePart, datePart)) << shown;
                std::vector<char> time = Buffer(FormatTime(&value.timePart));
                TimePart timePart;
                EXPECT_TRUE(ParseTime(&timePart, time.data())) << shown;
                EXPECT_TRUE(Same(value.timePart, timePart)) << shown;
                // All four texts exist at once before the first is parsed, which works because
                // these forms do not share a buffer.
                for (const char* text : {FormatDateTime(&value), FormatDateTimeDigits(&value),
                                         FormatDateTimeDigitsShort(&value), FormatDateTimeStamp(&value)}) {
                    DateTime back;
                    EXPECT_TRUE(ParseDateTime(&back, text)) << text;
                    EXPECT_TRUE(Same(value, back)) << text << " gave " << Show(back);
                }
            }
        }
    }
    for (int year : longYears) {
        const DateTime value = Make(year, 2, 28, 0, 0, 1);
        for (const char* text : {FormatDateTime(&value), FormatDateTimeDigits(&value), FormatDateTimeStamp(&value)}) {
            DateTime back;
            EXPECT_TRUE(ParseDateTime(&back, text)) << text;
            EXPECT_TRUE(Same(value, back)) << text << " gave " << Show(back);
        }
    }
}

}  // namespace
}  // namespace quorva
