/// \file
/// Wide (UTF-16) texts brought into the library's single-byte texts.
#pragma once

#include <cstdint>

namespace quorva {

/// Size of the buffer that WideToAnsi returns.
constexpr int WIDE_TEXT_SIZE = 1000;

/// The zero-terminated UTF-16 text in the single-byte code page (Latin-1 on
/// POSIX, the ANSI code page on Windows; a character without a byte becomes
/// the code page's default character, '?'), trimmed of blanks and tabs at both
/// ends; exactly "null" becomes the empty text. Static buffer of
/// WIDE_TEXT_SIZE characters, valid until the next call; a longer result is
/// cut to what fits. A null pointer gives the empty text.
const char* WideToAnsi(const uint16_t* wide);

}  // namespace quorva
