/// \file
/// Fields of a separated line, with the "(CHR n)" notation for characters
/// that cannot be written in a field (a separator, a quote).
#pragma once

namespace quorva {

/// Size of the buffer that GetField returns.
constexpr int FIELD_TEXT_SIZE = 3000;

/// The field of that index (from 0): the characters between the index-th and
/// the next separator, with DecodeChrSequences applied. An index beyond the
/// last field, or a negative one, gives the empty text; two adjacent
/// separators enclose an empty field. The result lives in a static buffer of
/// FIELD_TEXT_SIZE characters, valid until the next call; a longer field is
/// cut to FIELD_TEXT_SIZE - 1 characters.
const char* GetField(const char* text, int index, char separator);

/// 0 for the empty text, else 1 + the number of separators.
int CountFields(const char* text, char separator);

/// Ends the text at its first ';' (drops a trailing comment). Returns text.
char* CutAtSemicolon(char* text);

/// Replaces every group "(CHR n)" by the character with code n (read as atoi
/// reads, low 8 bits kept): x(CHR 59)y becomes x;y. A "(" restarts a group
/// and drops the characters of a group still open; other closed groups and a
/// group open at the end are kept as they are. A code of 0 ends the text
/// there. A text without "(CHR " is left unchanged. Works in place for any
/// length (the text never grows). Returns text.
char* DecodeChrSequences(char* text);

}  // namespace quorva
