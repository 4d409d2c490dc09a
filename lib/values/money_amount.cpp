#include "quorva/values/money_amount.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "quorva/values/decimal_reader.h"

namespace quorva {

namespace {

// Just under one half, so an exact half cent is dropped: 2.5 + 0.49 = 2.99 gives 2 cents, while
// 2.6 + 0.49 = 3.09 gives 3.
constexpr double ROUNDING_ADDEND = 0.49;

// The integer part of a non-negative double, stopped at the 32-bit limit.
int64_t WholePart(double magnitude) {
    if (!(magnitude >= 0.0)) return 0;  // not a number
    // Tested before the cast, because converting a double beyond the int64_t range is undefined.
    if (magnitude >= 2147483648.0) return 2147483648LL;
    return static_cast<int64_t>(magnitude);
}

int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace

const char* MoneyAmount::Format() const {
    static char text[MONEY_TEXT_SIZE];
    if (IsZero()) {
        (void)std::snprintf(text, sizeof(text), "%s", "0,00");
        return text;
    }
    char digits[16];
    (void)std::snprintf(digits, sizeof(digits), "%i", static_cast<int>(units));
    // A point before every group of three digits from the right, never in
    // front of the first digit.
    char grouped[24];
    size_t length = 0;
    const char* first = digits;
    if (*first == '-') grouped[length++] = *first++;
    const size_t digitCount = std::strlen(first);
    for (size_t i = 0; i < digitCount; ++i) {
        if (i > 0 && (digitCount - i) % 3 == 0) grouped[length++] = '.';
        grouped[length++] = first[i];
    }
    grouped[length] = '\0';
    (void)std::snprintf(text, sizeof(text), negative ? "-%s,%02i" : "%s,%02i", grouped, static_cast<int>(cents));
    return text;
}

const char* MoneyAmount::FormatDigits() const {
    static char text[MONEY_TEXT_SIZE];
    if (IsZero()) {
        text[0] = '\0';
        return text;
    }
    (void)std::snprintf(text, sizeof(text), negative ? "-%i%02i" : "%i%02i", static_cast<int>(units),
                        static_cast<int>(cents));
    return text;
}

int MoneyAmount::ToCents() const {
    const int64_t count = int64_t{units} * 100 + cents;
    return Wrap32(negative ? -count : count);
}

double MoneyAmount::AsDouble() const { return ToCents() / 100.0; }

void MoneyAmount::Parse(const char* text) {
    std::string kept;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != '.' && *c != ',') kept += *c;
    }
    size_t start = 0;
    negative = 0;
    if (!kept.empty() && kept[0] == '-') {
        negative = 1;
        start = 1;
    }
    const size_t left = kept.size() - start;
    // -1.234,56 has become -123456 by now: six characters are left after the sign, the first four
    // give 1234 units and the last two 56 cents.
    if (left >= 3) {
        units = ReadDecimal(kept.c_str() + start, left - 2);
        cents = static_cast<uint8_t>(ReadDecimal(kept.c_str() + kept.size() - 2));
    } else {
        units = 0;
        cents = static_cast<uint8_t>(ReadDecimal(kept.c_str() + start));
    }
}

void MoneyAmount::SetWhole(int value) {
    negative = value < 0 ? 1 : 0;
    units = Wrap32(value < 0 ? -int64_t{value} : int64_t{value});
    cents = 0;
}

void MoneyAmount::SetCents(int count) {
    negative = count < 0 ? 1 : 0;
    // Widened before the sign is turned, since the smallest int has no positive counterpart in 32
    // bits. -1205 gives 12 units, 5 cents and the flag.
    const int64_t magnitude = count < 0 ? -int64_t{count} : int64_t{count};
    units = static_cast<int32_t>(magnitude / 100);
    cents = static_cast<uint8_t>(magnitude % 100);
}

void MoneyAmount::SetDouble(double x) {
    const double product = x * 100.0;
    int64_t count;
    if (product < 0) {
        count = -WholePart(-product + ROUNDING_ADDEND);
        if (count < INT32_MIN) count = INT32_MIN;
    } else {
        count = WholePart(product + ROUNDING_ADDEND);
        // Keeps the count within int for SetCents; the largest amount is therefore 21.474.836,47.
        if (count > INT32_MAX) count = INT32_MAX;
    }
    SetCents(static_cast<int>(count));
}

void MoneyAmount::Assign(const MoneyAmount& other) {
    units = other.units;
    cents = other.cents;
    negative = other.negative;
}

void MoneyAmount::Add(const MoneyAmount& other) {
    if (negative == other.negative) {
        int64_t sumUnits = int64_t{units} + other.units;
        int sumCents = cents + other.cents;
        if (sumCents >= 100) {
            sumCents -= 100;
            ++sumUnits;
        }
        units = Wrap32(sumUnits);
        cents = static_cast<uint8_t>(sumCents);
        return;
    }
    // With different signs the magnitudes are subtracted, and this amount's sign is kept unless
    // the other magnitude is larger.
    int64_t du = int64_t{units} - other.units;
    int dc = cents - other.cents;
    bool signChanges = false;
    if (du > 0) {
        if (dc < 0) {
            --du;
            dc += 100;
        }
    } else if (du < 0) {
        signChanges = true;
        if (dc < 0) {
            du = -du;
            dc = -dc;
        } else if (dc > 0) {
            // Units and cents differ in opposite directions here, so one unit is borrowed: 1,70
            // against 3,20 gives du -2 and dc 50, which becomes 1,50 with the sign turned.
            du = -(du + 1);
            dc = 100 - dc;
        } else {
            du = -du;
        }
    } else if (dc < 0) {
        dc = -dc;
        signChanges = true;
    }
    units = Wrap32(du);
    cents = static_cast<uint8_t>(dc);
    // Equal magnitudes leave signChanges false, so -5,00 plus 5,00 ends as a negative zero.
    if (signChanges) negative = negative ? 0 : 1;
}

void MoneyAmount::Subtract(const MoneyAmount& other) {
    MoneyAmount inverted = other;
    inverted.negative = other.negative ? 0 : 1;
    Add(inverted);
}

void MoneyAmount::Multiply(double factor) {
    MoneyAmount result;
    result.SetDouble(AsDouble() * factor);
    Assign(result);
}

// The cast picks the double overload; without it this function would call itself.
void MoneyAmount::Multiply(int factor) { Multiply(static_cast<double>(factor)); }

void MoneyAmount::Divide(double divisor) {
    if (divisor == 0.0) return;
    Multiply(1.0 / divisor);
}

void MoneyAmount::Divide(int divisor) { Divide(static_cast<double>(divisor)); }

bool MoneyAmount::IsZero() const { return units == 0 && cents == 0; }

bool MoneyAmount::Equals(const MoneyAmount& other) const {
    return units == other.units && cents == other.cents && negative == other.negative;
}

bool MoneyAmount::IsGreater(const MoneyAmount& other) const {
    // The difference of two equal negative amounts is a negative zero, which
    // alone would call each of them greater than the other.
    if (Equals(other)) return false;
    MoneyAmount difference = other;
    // Taken as other minus this amount, so a set flag means that this amount is the larger one.
    difference.Subtract(*this);
    return difference.negative != 0;
}

bool MoneyAmount::IsLess(const MoneyAmount& other) const {
    if (Equals(other)) return false;
    MoneyAmount difference = *this;
    difference.Subtract(other);
    return difference.negative != 0;
}

bool MoneyAmount::IsGreaterOrEqual(const MoneyAmount& other) const { return Equals(other) || IsGreater(other); }

bool MoneyAmount::IsLessOrEqual(const MoneyAmount& other) const { return Equals(other) || IsLess(other); }

}  // namespace quorva
