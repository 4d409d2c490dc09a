/*
 * Checks number formatting and rounding against tables of inputs and expected results. The texts
 * FormatNumber returns by pointer are compared or copied before its next call. The rounding tests
 * cover halves, the int limits and a code that picks the place to round to.
 */
#include "quorva/values/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace quorva {
namespace {

TEST(FormatNumberTest, DecimalsAndStripping) {
    struct Case {
        double value;
        int decimals;
        bool strip, blank;
        const char* text;
    };
    // With strip and blank both set, removed characters are replaced by blanks: "2.00" loses the
    // point and two zeros and becomes "2" with three blanks, still four characters. Negative
    // decimals give the six places of a plain %f.
    const Case cases[] = {
        {1.5, 3, false, false, "1.500"},
        {1.5, 3, true, false, "1.5"},
        {1.5, 3, true, true, "1.5  "},
        {2.0, 2, true, false, "2"},
        {2.0, 2, true, true, "2   "},
        {1.25, -1, false, false, "1.250000"},
        {1.25, -1, true, false, "1.25"},
        {100.0, 0, true, false, "100"},  // no point: the zeros are digits
        {-0.5, 1, true, false, "-0.5"},
        {0.0, 2, true, false, "0"},
        {2.0, 2, false, true, "2.00"},  // the blank flag alone changes nothing
        {1234567.891, 2, false, false, "1234567.89"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text, FormatNumber(c.value, c.decimals, c.strip, c.blank))
            << c.value << " / " << c.decimals << " / " << c.strip << c.blank;
    }
}

TEST(FormatNumberTest, StaysWithinItsBuffer) {
    struct Case {
        double value;
        int decimals;
        const char* start;
    };
    // 1e300 would need 301 digits before the point, so it is expected in exponent form, while the
    // 1e90 row keeps its digits and gives up decimals.
    const Case cases[] = {
        {1.0 / 3.0, 500, "0.33333333333"}, {1.0 / 3.0, std::numeric_limits<int>::max(), "0.3333333"},
        {1e300, 2, "1.000000e+300"},       {-1e300, -1, "-1.000000e+300"},
        {1e90, 20, "999999999999999966"},  {std::numeric_limits<double>::max(), 0, "1.797693e+308"},
    };
    for (const Case& c : cases) {
        const std::string text = FormatNumber(c.value, c.decimals, false, false);
        EXPECT_LT(text.size(), static_cast<size_t>(NUMBER_TEXT_SIZE)) << c.value;
        EXPECT_EQ(0u, text.find(c.start)) << text;
    }
    // As many decimals as fit, rounded correctly.
    char expected[NUMBER_TEXT_SIZE];
    (void)std::snprintf(expected, sizeof(expected), "%.97f", 2.0 / 3.0);
    // "0." and 97 decimals are 99 characters, 100 with the terminator.
    EXPECT_STREQ(expected, FormatNumber(2.0 / 3.0, 1000, false, false));
    (void)std::snprintf(expected, sizeof(expected), "%.2f", 1e96 / 3.0);
    // Here 96 digits stand before the point, so only two decimals fit into the same 99 characters.
    EXPECT_STREQ(expected, FormatNumber(1e96 / 3.0, 50, false, false));
    EXPECT_STREQ("inf", FormatNumber(std::numeric_limits<double>::infinity(), 2, true, false));
}

TEST(RoundingTest, HalfAwayFromZero) {
    struct Case {
        double value;
        int rounded;
    };
    // Values beyond int stop at its limits. The lowest int is written as -2147483647 - 1 because
    // 2147483648 itself is no int literal.
    const Case cases[] = {{2.5, 3},
                          {-2.5, -3},
                          {2.4999, 2},
                          {-2.4999, -2},
                          {0.0, 0},
                          {0.5, 1},
                          {-0.5, -1},
                          {1e12, 2147483647},
                          {-1e12, -2147483647 - 1},
                          {2147483647.4, 2147483647},
                          {-2147483648.4, -2147483647 - 1}};
    for (const Case& c : cases) EXPECT_EQ(c.rounded, RoundHalfAwayFromZero(c.value)) << c.value;
    EXPECT_EQ(0, RoundHalfAwayFromZero(std::nan("")));
}

TEST(RoundingTest, ToPowersOfTen) {
    struct Case {
        double value;
        int code;
        double rounded;
    };
    // Negative codes round before the point: -1 to tens, -2 to hundreds, -3 to thousands. Code 5
    // rounds to a whole number like code 0, so 7.4 gives 7.
    const Case cases[] = {{0.125, 2, 0.13},   {-0.125, 2, -0.13}, {1234.5, -3, 1000.0}, {1500.0, -3, 2000.0},
                          {15.0, -1, 20.0},   {7.4, 5, 7.0},      {7.5, 0, 8.0},        {1.23456, 3, 1.235},
                          {149.0, -2, 100.0}, {0.05, 1, 0.1}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.rounded, RoundToDecimals(c.value, c.code)) << c.value << " / " << c.code;
    }
}

}  // namespace
}  // namespace quorva
