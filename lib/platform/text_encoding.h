/// \file
/// How the process code page writes a text, so that a message can show a
/// name's control characters instead of handing them to the screen. The
/// table's textEncodingOf reads it.
#pragma once

namespace quorva::platform {

/// The process code page, as far as control characters go.
struct TextEncoding {
    /// UTF-8: POSIX (whose names are bytes a UTF-8 terminal shows), and
    /// Windows under the exe's UTF-8 manifest.
    bool utf8 = true;
    /// One byte per character (a Windows ANSI code page such as 1252); false
    /// for UTF-8 and for the double-byte code pages, whose lead and trail
    /// bytes are no characters of their own.
    bool singleByte = false;
    /// With singleByte: c1[b - 0x80] for the bytes 0x80 to 0x9F is true where
    /// the code page makes the byte a C1 control or no character at all
    /// (1252 makes most of them printable letters, such as 0x80 the euro sign).
    bool c1[32] = {};
};

}  // namespace quorva::platform
