/// \file
/// Sums of money with exactly two decimals, written the German way
/// (1.234.567,05) and kept as sign and magnitude.
#pragma once

#include <cstdint>

namespace quorva {

/// Size of the buffers that Format and FormatDigits return.
constexpr int MONEY_TEXT_SIZE = 32;

/// An amount of money: whole units, cents and a sign flag, exact to the cent.
class MoneyAmount {
public:
    /// The amount is (units * 100 + cents) / 100, negated when negative is set.
    /// Every value the operations build has units >= 0 and cents 0..99. Zero
    /// may carry the flag (a negative zero).
    int32_t units = 0;
    uint8_t cents = 0;  ///< 0..99
    uint8_t negative = 0;  ///< 1 when the amount is negative

    MoneyAmount() = default;
    /// The three fields as given.
    MoneyAmount(int unitsPart, uint8_t centsPart, bool isNegative)
        : units(unitsPart), cents(centsPart), negative(isNegative ? 1 : 0) {}

    /// 1.234.567,05 or -0,05; "0,00" for zero of either sign. Static buffer of
    /// MONEY_TEXT_SIZE characters, valid until the next call.
    const char* Format() const;
    /// Units followed by two cent digits ("%i%02i", "-%i%02i" when negative);
    /// the empty text for zero. Static buffer of MONEY_TEXT_SIZE characters,
    /// valid until the next call.
    const char* FormatDigits() const;

    /// units * 100 + cents, negated when negative; wraps beyond 32 bits (units
    /// above about 21.4 million).
    int ToCents() const;
    double AsDouble() const;  ///< ToCents() / 100.0

    /// Reads a text whose last two digits are the cents: points and commas are
    /// dropped, a leading '-' (no blanks before it) sets the flag, then with
    /// three characters or more the units are read (as atoi) from all but the
    /// last two and the cents from those two; with fewer, units are 0 and the
    /// cents are read from what is left. 1.234,56 gives 1234,56; 12,5 gives
    /// 1,25; 12 gives 0,12. Every Format and FormatDigits text reads back to
    /// its amount (a negative zero without its flag). Texts of any length are
    /// read; numbers beyond 32 bits wrap.
    void Parse(const char* text);

    void SetWhole(int value);  ///< value units, no cents
    void SetCents(int count);  ///< count cents
    /// x rounded to the cent: 100 x, then 0.49 added to its magnitude and the
    /// fraction dropped (0.015 gives 0,01; 0.016 gives 0,02; -0.016 gives
    /// -0,02). Beyond the 32-bit cent count the amount stops at the largest
    /// count of that sign; not-a-number gives zero.
    void SetDouble(double x);
    void Assign(const MoneyAmount& other);  ///< copies all three fields

    void Add(const MoneyAmount& other);  ///< this amount plus other, exact to the cent; units wrap beyond 32 bits
    void Subtract(const MoneyAmount& other);  ///< this amount minus other, as Add of other with its sign turned
    /// This amount times the factor, rounded to the cent as SetDouble rounds.
    void Multiply(double factor);
    void Multiply(int factor);  ///< as Multiply(double)
    /// Multiply by 1.0 / divisor; a divisor of 0 leaves the amount unchanged.
    void Divide(double divisor);
    void Divide(int divisor);  ///< as Divide(double)

    bool IsZero() const;  ///< units and cents 0, whatever the flag
    bool Equals(const MoneyAmount& other) const;  ///< all three fields
    /// By the sign of the difference. Equal amounts are neither greater nor
    /// less; a negative zero is less than a zero without the flag.
    bool IsGreater(const MoneyAmount& other) const;
    bool IsLess(const MoneyAmount& other) const;  ///< by the sign of the difference, as IsGreater
    bool IsGreaterOrEqual(const MoneyAmount& other) const;  ///< IsGreater or Equals
    bool IsLessOrEqual(const MoneyAmount& other) const;  ///< IsLess or Equals
};

}  // namespace quorva
