/*
 * Copies a text into a new string, turning what could steer the screen into hex escapes. The
 * two-argument ShownText walks the bytes front to back, one decoded character a step in UTF-8 and
 * one byte a step otherwise, and hands what must not pass to AppendEscaped. The one-argument form
 * asks the platform for the encoding, then calls the other.
 */
#include "tool/shown_text.h"

#include <cstdint>

#include "quorva/platform/system_calls.h"

namespace quorva::tool {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

void AppendEscaped(std::string* shown, const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        shown->append("\\x");
        shown->push_back(HEX_DIGITS[bytes[i] >> 4]);
        shown->push_back(HEX_DIGITS[bytes[i] & 0x0F]);
    }
}

bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool IsControlCharacter(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the valid UTF-8 character at bytes (of at most left bytes)
// and its code point; 0 when no valid character starts there (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut).
size_t Utf8Character(const unsigned char* bytes, size_t left, uint32_t* code) {
    const unsigned char lead = bytes[0];
    size_t length = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        *code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        *code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        *code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop, so that a character cut off at the end of the text is refused
    // without reading past it.
    if (length > left) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        *code = (*code << 6) | (bytes[i] & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 has the right shape but decodes to 0,
    // below the 0x800 that three bytes must reach.
    if (*code < least || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string ShownText(const std::string& text, const platform::TextEncoding& encoding) {
    std::string shown;
    shown.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        if (encoding.utf8) {
            uint32_t code = 0;
            const size_t length = Utf8Character(bytes + i, size - i, &code);
            if (length == 0 || IsControlCharacter(code)) {
                // An invalid byte is escaped alone and decoding resumes right after it: E2 41
                // becomes "\xE2A", with the letter A kept.
                AppendEscaped(&shown, bytes + i, length == 0 ? 1 : length);
            } else {
                shown.append(text, i, length);
            }
            i += length == 0 ? 1 : length;
            continue;
        }
        const unsigned char byte = bytes[i];
        // The range test keeps the index into c1 within 0 to 31. Where singleByte is false, bytes
        // from 0x80 up pass unchanged.
        const bool control =
            IsControlByte(byte) || (encoding.singleByte && byte >= 0x80 && byte <= 0x9F && encoding.c1[byte - 0x80]);
        if (control) {
            AppendEscaped(&shown, &byte, 1);
        } else {
            shown.push_back(static_cast<char>(byte));
        }
        ++i;
    }
    return shown;
}

std::string ShownText(const std::string& text) {
    platform::TextEncoding encoding;
    platform::Os().textEncodingOf(&encoding);
    return ShownText(text, encoding);
}

}  // namespace quorva::tool
