/// \file
/// Replacing every occurrence of a text.
#pragma once

namespace quorva {

/// Size of the buffer that ReplaceAll returns.
constexpr int REPLACE_TEXT_SIZE = 3000;

/// A copy of text with every occurrence of search replaced, from the left,
/// occurrences not overlapping and the replacement not searched again. An
/// empty search text gives a plain copy. Static buffer of REPLACE_TEXT_SIZE
/// characters, valid until the next call; a result that does not fit is cut
/// to REPLACE_TEXT_SIZE - 1 characters.
const char* ReplaceAll(const char* text, const char* search, const char* replacement);

}  // namespace quorva
