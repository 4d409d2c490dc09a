// Names as a message shows them: never as commands to the screen.
#pragma once

#include <string>

#include "quorva/platform/text_encoding.h"

namespace quorva::tool {

// The one escape form of every message: each byte of a control character
// is written as \x and two upper-case hex digits ("\x1B" for ESC, a
// right-to-left override U+202E in UTF-8 as "\xE2\x80\xAE"). Escaped are
// the C0 controls (0x00 to 0x1F), DEL (0x7F), in a single-byte code page
// the bytes it makes C1 controls or no character, in UTF-8 the characters
// U+0080 to U+009F, the bidirectional controls U+202A to U+202E and U+2066
// to U+2069, and every byte that is no part of a valid UTF-8 character.
// Printable text, letters of any script included, passes as it is; so does
// a backslash, so a name that holds the four characters "\x1B" reads like
// one that holds ESC.
std::string ShownText(const std::string& text, const platform::TextEncoding& encoding);

// The same in the process code page.
std::string ShownText(const std::string& text);

}  // namespace quorva::tool
