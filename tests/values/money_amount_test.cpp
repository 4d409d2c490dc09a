/*
 * Pins down how MoneyAmount, a magnitude in units and cents with a separate sign flag, is written,
 * parsed, rounded, calculated with and compared. The tests build amounts through small helpers and
 * mostly judge results with Equals, which also compares the sign flag. Negative zero therefore
 * counts as a value of its own, and several tables state where it arises, where it is dropped and
 * how it is ordered.
 */
#include "quorva/values/money_amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quorva {
namespace {

// Shows the raw fields for failure messages without going through Format, which is itself under
// test. Cents are not padded, so 1 unit and 5 cents reads "1,5", and a negative zero stays visible
// as "0,0 neg".
std::string Show(const MoneyAmount& a) {
    return std::to_string(a.units) + "," + std::to_string(a.cents) + (a.negative ? " neg" : "");
}

// The cast keeps only the low 8 bits of cents and applies no limit of 99, which lets a test build
// amounts with fields out of range.
MoneyAmount Amount(int units, int cents, bool negative = false) {
    return MoneyAmount(units, static_cast<uint8_t>(cents), negative);
}

MoneyAmount Parsed(const char* text) {
    // Starts from a negative 99,99 so that a field Parse leaves alone would spoil the comparison.
    MoneyAmount amount(99, 99, true);
    amount.Parse(text);
    return amount;
}

// Cents take two digits in both forms, so minus 5 cents is "-0,05" and, without separators,
// "-005". Zero is special: the sign is dropped, and FormatDigits gives an empty text instead of
// "000".
TEST(MoneyAmountTest, FormatGroupsThousandsGermanStyle) {
    struct Case {
        MoneyAmount amount;
        const char* text;
        const char* digits;
    };
    const Case cases[] = {
        {Amount(1234567, 5), "1.234.567,05", "123456705"},
        {Amount(1234567, 5, true), "-1.234.567,05", "-123456705"},
        {Amount(0, 5, true), "-0,05", "-005"},
        {Amount(0, 0, true), "0,00", ""},
        {Amount(0, 0), "0,00", ""},
        {Amount(1000, 0), "1.000,00", "100000"},
        {Amount(999, 99), "999,99", "99999"},
        {Amount(12, 34), "12,34", "1234"},
        {Amount(100000, 1), "100.000,01", "10000001"},
        {Amount(2147483647, 99, true), "-2.147.483.647,99", "-214748364799"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text, c.amount.Format()) << Show(c.amount);
        EXPECT_STREQ(c.digits, c.amount.FormatDigits()) << Show(c.amount);
    }
}

TEST(MoneyAmountTest, FieldsOutsideTheirRangesStayInTheBuffer) {
    // One minus comes from the flag and the other from the units, which are negative themselves
    // here. With three-digit cents the grouped text reaches 19 characters plus the terminator,
    // which the buffer has to hold.
    const MoneyAmount odd = Amount(INT32_MIN, 255, true);
    EXPECT_STREQ("--2.147.483.648,255", odd.Format());
    EXPECT_STREQ("--2147483648255", odd.FormatDigits());
}

// Separators only get skipped and their position means nothing: "12,5" has the digits 125 and so
// gives 1 unit and 25 cents, not 12 and 50. A leading minus sets the flag even when the value is
// zero or no digits follow.
TEST(MoneyAmountTest, ParseTakesLastTwoDigitsAsCents) {
    struct Case {
        const char* text;
        MoneyAmount amount;
    };
    const Case cases[] = {
        {"1.234,56", Amount(1234, 56)},
        {"12,5", Amount(1, 25)},
        {"12", Amount(0, 12)},
        {"5", Amount(0, 5)},
        {"-0,05", Amount(0, 5, true)},
        {"-0,00", Amount(0, 0, true)},
        {"1,2,3.4", Amount(12, 34)},
        {"", Amount(0, 0)},
        {"-", Amount(0, 0, true)},
        {" -5", Amount(0, 5)},  // no blanks skipped before the sign; atoi reads -5, cents keep 8 bits
        {"12345678901234567890123", Amount(static_cast<int32_t>(792095797u), 23)},  // wraps, never overruns
    };
    for (const Case& c : cases) {
        const MoneyAmount parsed = Parsed(c.text);
        // Checked field by field because the cents are outside 0 to 99: -5 cut to 8 bits is 251.
        // The flag stays 0 since the minus is not the first character. The amount in this table
        // row is not consulted.
        if (std::string(c.text) == " -5") {
            EXPECT_EQ(0, parsed.units);
            EXPECT_EQ(static_cast<uint8_t>(-5), parsed.cents);
            EXPECT_EQ(0, parsed.negative);
            continue;
        }
        EXPECT_TRUE(parsed.Equals(c.amount)) << c.text << " gave " << Show(parsed);
    }
}

TEST(MoneyAmountTest, FormattedTextsReadBack) {
    // The last amount exceeds what a 32-bit count of cents can hold, 21474836,47, so reading back
    // must not pass through such a count.
    const MoneyAmount amounts[] = {Amount(0, 1),         Amount(0, 99, true),         Amount(1, 0),
                                   Amount(999, 99),      Amount(1000, 0, true),       Amount(1234567, 5),
                                   Amount(21474836, 47), Amount(2147483647, 99, true)};
    for (const MoneyAmount& amount : amounts) {
        EXPECT_TRUE(Parsed(amount.Format()).Equals(amount)) << amount.Format();
        EXPECT_TRUE(Parsed(amount.FormatDigits()).Equals(amount)) << amount.FormatDigits();
    }
    // A negative zero comes back without its flag.
    EXPECT_TRUE(Parsed(Amount(0, 0, true).Format()).Equals(Amount(0, 0)));
}

TEST(MoneyAmountTest, SetAndRead) {
    MoneyAmount amount;
    amount.SetWhole(-12);
    EXPECT_TRUE(amount.Equals(Amount(12, 0, true)));
    amount.SetCents(-1234);
    EXPECT_TRUE(amount.Equals(Amount(12, 34, true)));
    EXPECT_EQ(-1234, amount.ToCents());
    EXPECT_DOUBLE_EQ(-12.34, amount.AsDouble());
    // The magnitude 2147483648 does not fit a signed 32-bit integer, yet it has to split correctly
    // into 21474836 units and 48 cents.
    amount.SetCents(INT32_MIN);
    EXPECT_TRUE(amount.Equals(Amount(21474836, 48, true)));
    amount.SetWhole(INT32_MIN);
    // Only the flag is checked, as the magnitude of INT32_MIN has no positive 32-bit counterpart.
    EXPECT_EQ(0, amount.negative == 0);
    amount.Assign(Amount(7, 8, true));
    EXPECT_TRUE(amount.Equals(Amount(7, 8, true)));
}

TEST(MoneyAmountTest, SetDoubleRoundsWithPointFortyNine) {
    struct Case {
        double value;
        MoneyAmount amount;
    };
    const Case cases[] = {
        {0.015, Amount(0, 1)},         {0.016, Amount(0, 2)},
        {-0.016, Amount(0, 2, true)},  {-0.015, Amount(0, 1, true)},
        {0.0051, Amount(0, 1)},        {0.0050, Amount(0, 0)},
        {1234.5649, Amount(1234, 56)}, {1234.5651, Amount(1234, 57)},
        {0.0, Amount(0, 0)},           {-0.004, Amount(0, 0)},
        {1e30, Amount(21474836, 47)},  {-1e30, Amount(21474836, 48, true)},  // the 32-bit cent count
    };
    for (const Case& c : cases) {
        MoneyAmount amount(5, 5, true);
        amount.SetDouble(c.value);
        EXPECT_TRUE(amount.Equals(c.amount)) << c.value << " gave " << Show(amount);
    }
    MoneyAmount notANumber(5, 5, true);
    notANumber.SetDouble(std::nan(""));
    // IsZero ignores the sign flag, so this does not fix the sign that NaN leaves.
    EXPECT_TRUE(notANumber.IsZero());
}

// With unlike signs the smaller magnitude is taken from the larger, whose sign wins: 1,50 and
// -4,20 give -2,70. On equal magnitudes the left operand's sign stays, so -1,00 + 1,00 is a
// negative zero but 1,00 + -1,00 a plain one. Other rows force a carry (0,60 + 0,50) or a borrow
// (2,20 - 1,50).
TEST(MoneyAmountTest, AddOnSignAndMagnitude) {
    struct Case {
        MoneyAmount a, b, sum;
    };
    const Case cases[] = {
        {Amount(1, 50), Amount(4, 20, true), Amount(2, 70, true)},
        {Amount(2, 20), Amount(1, 50, true), Amount(0, 70)},
        {Amount(1, 0, true), Amount(1, 0), Amount(0, 0, true)},  // a negative zero
        {Amount(1, 0), Amount(1, 0, true), Amount(0, 0)},
        {Amount(0, 60), Amount(0, 50), Amount(1, 10)},
        {Amount(0, 60, true), Amount(0, 50, true), Amount(1, 10, true)},
        {Amount(5, 0), Amount(7, 0, true), Amount(2, 0, true)},
        {Amount(5, 10), Amount(7, 20, true), Amount(2, 10, true)},
        {Amount(0, 10), Amount(0, 20, true), Amount(0, 10, true)},
        {Amount(0, 30), Amount(0, 20, true), Amount(0, 10)},
    };
    for (const Case& c : cases) {
        MoneyAmount sum = c.a;
        sum.Add(c.b);
        EXPECT_TRUE(sum.Equals(c.sum)) << Show(c.a) << " + " << Show(c.b) << " gave " << Show(sum);
        MoneyAmount difference = c.a;
        MoneyAmount negated = c.b;
        // Subtracting the operand with its flag flipped must equal adding it, so the same table
        // covers Subtract, including the sign of a zero result.
        negated.negative = negated.negative ? 0 : 1;
        difference.Subtract(negated);
        EXPECT_TRUE(difference.Equals(c.sum)) << Show(c.a) << " - " << Show(negated);
    }
}

TEST(MoneyAmountTest, MultiplyAndDivideRoundToTheCent) {
    MoneyAmount amount = Amount(10, 0);
    amount.Multiply(0.19);
    EXPECT_TRUE(amount.Equals(Amount(1, 90))) << Show(amount);
    // The operations change the amount in place, so each step starts from a fresh value.
    amount = Amount(10, 0);
    amount.Divide(3);
    EXPECT_TRUE(amount.Equals(Amount(3, 33))) << Show(amount);
    amount = Amount(10, 0, true);
    amount.Multiply(3);
    EXPECT_TRUE(amount.Equals(Amount(30, 0, true))) << Show(amount);
    amount = Amount(2, 0);
    amount.Divide(-0.5);
    EXPECT_TRUE(amount.Equals(Amount(4, 0, true))) << Show(amount);
    amount = Amount(12, 34);
    amount.Divide(0);
    EXPECT_TRUE(amount.Equals(Amount(12, 34))) << "dividing by 0 leaves the amount";
}

// Negative amounts order by reversed magnitude, so -3,00 is less than -2,00. Since a negative zero
// sorts just below zero and is not equal to it, the order agrees with Equals.
TEST(MoneyAmountTest, Comparisons) {
    struct Case {
        MoneyAmount a, b;
        bool less, greater;
    };
    const Case cases[] = {
        {Amount(1, 0), Amount(2, 0), true, false},
        {Amount(2, 0), Amount(1, 0), false, true},
        {Amount(1, 0, true), Amount(0, 1), true, false},
        {Amount(0, 0, true), Amount(0, 0), true, false},  // a negative zero is less than zero
        {Amount(0, 0), Amount(0, 0, true), false, true},
        {Amount(5, 50), Amount(5, 50), false, false},
        {Amount(5, 50, true), Amount(5, 50, true), false, false},  // equal negative amounts
        {Amount(0, 0, true), Amount(0, 0, true), false, false},
        {Amount(3, 0, true), Amount(2, 0, true), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.less, c.a.IsLess(c.b)) << Show(c.a) << " < " << Show(c.b);
        EXPECT_EQ(c.greater, c.a.IsGreater(c.b)) << Show(c.a) << " > " << Show(c.b);
        const bool equal = c.a.Equals(c.b);
        // The expectation is built from the other relations, so an amount is less than or equal
        // exactly when it is less or Equals holds. A change to how Equals treats the flag would
        // show here too.
        EXPECT_EQ(c.less || equal, c.a.IsLessOrEqual(c.b)) << Show(c.a) << " <= " << Show(c.b);
        EXPECT_EQ(c.greater || equal, c.a.IsGreaterOrEqual(c.b)) << Show(c.a) << " >= " << Show(c.b);
    }
    EXPECT_TRUE(Amount(0, 0, true).IsZero());
    EXPECT_FALSE(Amount(0, 0, true).Equals(Amount(0, 0)));
}

}  // namespace
}  // namespace quorva
