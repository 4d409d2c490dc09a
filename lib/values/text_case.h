/// \file
/// Case-converted copies of a text in static buffers. Only the letters a to z
/// and A to Z change; umlauts and every other byte stay as they are.
#pragma once

namespace quorva {

/// Size of the buffer each of the two copies lives in.
constexpr int CASE_TEXT_SIZE = 2000;

/// The text with a to z made capitals, in a static buffer of CASE_TEXT_SIZE
/// characters that keeps it until the next UpperCaseCopy. A longer text is cut
/// to CASE_TEXT_SIZE - 1 characters.
const char* UpperCaseCopy(const char* text);

/// The text with A to Z made small, in a static buffer of CASE_TEXT_SIZE
/// characters that keeps it until the next LowerCaseCopy. A longer text is cut
/// to CASE_TEXT_SIZE - 1 characters.
const char* LowerCaseCopy(const char* text);

}  // namespace quorva
