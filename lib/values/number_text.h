/// \file
/// Number text with a chosen number of decimals, and rounding half away from
/// zero. These texts always have a decimal point and no grouping, as the C
/// library's default locale writes them, whatever locale the program has set.
#pragma once

namespace quorva {

/// Size of the buffer that FormatNumber returns.
constexpr int NUMBER_TEXT_SIZE = 100;

/// The value with that many decimals ("%.<decimals>lf"; six when decimals is
/// negative). With stripZeros, trailing zeros after the point and then a
/// trailing point are removed, or with blankInsteadOfCut replaced by blanks
/// so the text keeps its width. Static buffer of NUMBER_TEXT_SIZE characters,
/// valid until the next call. A text that would not fit is written with as
/// many decimals as fit (correctly rounded); a magnitude whose whole digits do
/// not fit is written in exponent form ("%.6e", never stripped). Infinity and
/// not-a-number are "inf", "-inf" and "nan".
const char* FormatNumber(double value, int decimals, bool stripZeros, bool blankInsteadOfCut);

/// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
/// Values beyond the 32-bit range give its nearest end; not-a-number gives 0.
int RoundHalfAwayFromZero(double value);

/// The value rounded to 10 to the power of -code for codes -3 to 3 (2: to
/// hundredths; -3: to thousands); any other code rounds to whole numbers.
/// The scaled value is rounded with RoundHalfAwayFromZero, so it must lie in
/// the 32-bit range.
double RoundToDecimals(double value, int code);

}  // namespace quorva
