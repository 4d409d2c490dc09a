/// \file
/// The German letters in the library's single-byte texts: Latin-1 bytes
/// Ä 0xC4, Ö 0xD6, Ü 0xDC, ä 0xE4, ö 0xF6, ü 0xFC, ß 0xDF. Upper-casing of
/// other letters is that of the C library's default locale: a to z only.
#pragma once

#include <cstddef>

namespace quorva {

/// Size of the buffers that ToUpperGerman and TransliterateUmlauts return.
constexpr int UMLAUT_TEXT_SIZE = 3000;

/// Upper-cases a to z in the caller's text in place, and returns a copy in
/// which ä, ö and ü are upper-cased as well (ß stays). The copy lives in a
/// static buffer of UMLAUT_TEXT_SIZE characters, valid until the next call; a
/// longer text is cut to UMLAUT_TEXT_SIZE - 1 characters in the copy.
const char* ToUpperGerman(char* text);

/// A copy with each umlaut written as base letter and e (ä ae, Ä Ae, ö oe,
/// Ö Oe, ü ue, Ü Ue); ß and every other byte are copied unchanged. Static
/// buffer of UMLAUT_TEXT_SIZE characters, valid until the next call; a result
/// that does not fit ends with the last whole letter that fits.
const char* TransliterateUmlauts(const char* text);

/// In place: each two-byte UTF-8 form (0xC3 followed by 0x84, 0x96, 0x9C,
/// 0xA4, 0xB6, 0xBC or 0x9F) of the seven letters becomes its Latin-1 byte.
/// Other bytes, other UTF-8 sequences included, stay. Returns text.
char* Utf8UmlautsToLatin1(char* text);

/// In place: each of the seven Latin-1 letters becomes its two-byte UTF-8
/// form, so the text grows by one byte per letter. capacity is the size of the
/// caller's buffer, terminator included; letters are converted from the start
/// for as long as the grown text fits, the rest stay Latin-1. A text with no
/// terminator within capacity is left alone. Returns text.
char* Latin1UmlautsToUtf8(char* text, size_t capacity);

}  // namespace quorva
