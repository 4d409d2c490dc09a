/// \file
/// Trimming in place: blanks and tabs at the ends, runs of blanks, enclosing
/// single quotes. Each works on the caller's text, never makes it longer, and
/// returns its address.
#pragma once

namespace quorva {

/// Removes blanks (0x20) and tabs at the start and at the end. A text of
/// blanks and tabs alone becomes the empty text.
char* TrimBlanks(char* text);

/// TrimBlanks, then every blank that follows a blank is removed. Tabs are not
/// collapsed.
char* CollapseBlanks(char* text);

/// A text that begins with ' keeps only what stands between that quote and
/// the next one ('a'b becomes a; 'abc becomes abc). Then a quote at the end is
/// removed (abc' becomes abc). '' and ' become the empty text.
char* StripQuotes(char* text);

}  // namespace quorva
