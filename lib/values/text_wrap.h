/// \file
/// Word wrapping for display texts.
#pragma once

namespace quorva {

/// Size of the buffer that WrapText and WrapTextWith return.
constexpr int WRAP_TEXT_SIZE = 2000;

/// A copy of text with breaks inserted so that lines stay within width
/// characters where the words allow it. A text no longer than width is copied
/// unchanged. Otherwise, after each blank, the next word (up to and including
/// its first blank, or up to the end) is looked at: if the characters since the
/// last break plus that word exceed width, a break follows the blank. The
/// blank stays at the end of the line; a word longer than width is not split.
/// The break is "<br>" with markup, else a line feed. Static buffer of
/// WRAP_TEXT_SIZE characters, valid until the next call; a result that does
/// not fit ends with the last character or whole break that fits.
const char* WrapText(const char* text, bool markup, int width);

/// WrapText with the single character lineBreak as the break.
const char* WrapTextWith(const char* text, char lineBreak, int width);

}  // namespace quorva
