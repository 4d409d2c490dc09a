// MoneyAmount::Parse on any text with Format and FormatDigits of the result;
// every amount's Format and FormatDigits text read back; the arithmetic on
// any amounts and factors.
#include <cmath>
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/money_amount.h"

using namespace quorva;

namespace {

void CheckTexts(const MoneyAmount& amount) {
    FUZZ_CHECK(std::strlen(amount.Format()) < MONEY_TEXT_SIZE);
    FUZZ_CHECK(std::strlen(amount.FormatDigits()) < MONEY_TEXT_SIZE);
}

// Both text forms must parse back to the same amount. Negative units or more than 99 cents are
// left out, as they have no such guarantee.
void CheckReadsBack(const MoneyAmount& amount) {
    // Amounts as the operations build them.
    if (amount.units < 0 || amount.cents > 99) return;
    MoneyAmount expected = amount;
    // The sign of a zero is not expected to survive the way through the text.
    if (expected.IsZero()) expected.negative = 0;
    const std::string formatted = amount.Format();
    // Parse starts from an amount that is neither zero nor positive, so a member it forgets to set
    // shows up in the comparison.
    MoneyAmount back(7, 7, true);
    back.Parse(formatted.c_str());
    FUZZ_CHECK(back.Equals(expected));
    const std::string digits = amount.FormatDigits();
    // Preset again, or the result of the first Parse could hide a failure of the second.
    back = MoneyAmount(7, 7, true);
    back.Parse(digits.c_str());
    FUZZ_CHECK(back.Equals(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    MoneyAmount built(static_cast<int>(input.Bytes(4)), input.Byte(), (input.Byte() & 1) != 0);
    CheckTexts(built);
    CheckReadsBack(built);

    double factor;
    const uint64_t bits = input.Bytes(8);
    // Copying the raw bits lets every double occur, with NaN, the infinities and negative zero
    // among them.
    std::memcpy(&factor, &bits, sizeof(factor));
    const int operation = input.Byte() % 8;

    MoneyAmount parsed;
    const std::string text = input.Rest();
    const std::vector<char> copy = fuzz::Terminated(text);
    parsed.Parse(copy.data());
    CheckTexts(parsed);
    CheckReadsBack(parsed);

    MoneyAmount result = parsed;
    // The same eight bytes serve as the factor in cases 2 to 4 and, cut to their low 32 bits, as
    // the whole number in cases 5 to 7.
    switch (operation) {
    case 0: result.Add(built); break;
    case 1: result.Subtract(built); break;
    case 2: result.Multiply(factor); break;
    case 3: result.Divide(factor); break;
    case 4: result.SetDouble(factor); break;
    case 5: result.Multiply(static_cast<int>(bits)); break;
    case 6: result.Divide(static_cast<int>(bits)); break;
    default: result.SetCents(static_cast<int>(bits)); break;
    }
    // The texts must fit whatever the operation made of its operands, so this check has no range
    // condition.
    CheckTexts(result);
    (void)result.ToCents();
    (void)result.AsDouble();
    // Comparisons are consistent with each other.
    const bool less = result.IsLess(built);
    const bool greater = result.IsGreater(built);
    // Both may be false, as for equal amounts, but never both true.
    FUZZ_CHECK(!(less && greater));
    FUZZ_CHECK(!result.IsLess(result) && !result.IsGreater(result));
    // Below 10000000 units an amount has at most 999999999 cents, so a sum reaches 1999999998 and
    // stays under the 32-bit limit of 2147483647.
    if (operation <= 1 && parsed.units >= 0 && parsed.cents <= 99 && built.units >= 0 && built.cents <= 99 &&
        parsed.units < 10000000 && built.units < 10000000) {
        // Sums of amounts in the 32-bit cent range agree with the cent counts.
        const long long expected = operation == 0 ? static_cast<long long>(parsed.ToCents()) + built.ToCents()
                                                  : static_cast<long long>(parsed.ToCents()) - built.ToCents();
        FUZZ_CHECK(result.ToCents() == expected);
        // Add and Subtract must carry and borrow properly: the sign goes into its own member,
        // never into units, and cents stay below 100.
        FUZZ_CHECK(result.units >= 0 && result.cents <= 99);
    }
    return 0;
}
