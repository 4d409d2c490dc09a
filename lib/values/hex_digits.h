/// \file
/// Hexadecimal digits in texts.
#pragma once

#include <cstdint>

namespace quorva {

/// The value of the text's hexadecimal digits, one character after the other:
/// value = value * 16 + digit, the digit being c - 55 for bytes above '9'
/// (bytes compared as unsigned) and c - 48 otherwise. Only 0 to 9 and A to F
/// give correct digits; other characters are not rejected and give values
/// outside 0 to 15. The value wraps modulo 2^32.
int HexToInt(const char* text);

/// Upper-cases a to z of the caller's text in place, then combines its first
/// two characters as high and low digit (c - 48, less 7 more when that is above
/// 9), so 7e gives 0x7E. A text shorter than two characters counts its
/// terminator as the missing character (its code 0); nothing after the
/// terminator is read. The result keeps the low 8 bits.
uint8_t HexPairToByte(char* text);

}  // namespace quorva
