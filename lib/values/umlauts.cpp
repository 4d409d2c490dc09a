/*
 * Converts German letters between Latin-1 bytes, UTF-8 and plain letter pairs, and upper-cases
 * them. ToUpperGerman and TransliterateUmlauts return static buffers of their own, while the two
 * UTF-8 functions rewrite the caller's text. Going to Latin-1 shrinks the text and runs from front
 * to back; going to UTF-8 grows it, so it needs the buffer's size and fills from the back.
 */
#include "quorva/values/umlauts.h"

#include <cstring>

#include "quorva/basics/bounded_text.h"

namespace quorva {

namespace {

constexpr unsigned char UTF8_LEAD = 0xC3;
// The UTF-8 form of each letter is 0xC3 and its Latin-1 byte less 0x40.
constexpr unsigned char UTF8_OFFSET = 0x40;

bool IsGermanLetter(unsigned char c) {
    return c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xDF;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const char* ToUpperGerman(char* text) {
    static char upper[UMLAUT_TEXT_SIZE];
    size_t length = 0;
    for (char* c = text; *c != '\0'; ++c) {
        *c = UpperAscii(*c);
        // Only the copy stops at its limit; the loop goes on, so that the caller's text is
        // upper-cased to its end.
        if (length < sizeof(upper) - 1) {
            const unsigned char byte = static_cast<unsigned char>(*c);
            // ä ö ü lie 0x20 above Ä Ö Ü.
            upper[length++] = byte == 0xE4 || byte == 0xF6 || byte == 0xFC ? static_cast<char>(byte - 0x20) : *c;
        }
    }
    upper[length] = '\0';
    return upper;
}

const char* TransliterateUmlauts(const char* text) {
    static char result[UMLAUT_TEXT_SIZE];
    BoundedText out(result, sizeof(result));
    for (const char* c = text; *c != '\0'; ++c) {
        const char* pair = nullptr;
        switch (static_cast<unsigned char>(*c)) {
        case 0xE4: pair = "ae"; break;
        case 0xC4: pair = "Ae"; break;
        case 0xF6: pair = "oe"; break;
        case 0xD6: pair = "Oe"; break;
        case 0xFC: pair = "ue"; break;
        case 0xDC: pair = "Ue"; break;
        default: break;
        }
        // A pair goes in as one piece of two characters, so that no letter is left half written at
        // the end of the buffer.
        const bool fitted = pair != nullptr ? out.Append(pair, 2) : out.Append(*c);
        if (!fitted) break;
    }
    return result;
}

char* Utf8UmlautsToLatin1(char* text) {
    size_t write = 0;
    for (size_t read = 0; text[read] != '\0'; ++read) {
        const unsigned char c = static_cast<unsigned char>(text[read]);
        const unsigned char next = static_cast<unsigned char>(text[read + 1]);
        // For 0xC3 0xA4 the sum 0xA4 + 0x40 is 0xE4, the Latin-1 ä: one byte is written and the
        // second one read is skipped. Since write never passes read, no unread byte is lost.
        if (c == UTF8_LEAD && next != 0 && IsGermanLetter(static_cast<unsigned char>(next + UTF8_OFFSET))) {
            text[write++] = static_cast<char>(next + UTF8_OFFSET);
            ++read;
        } else {
            text[write++] = text[read];
        }
    }
    text[write] = '\0';
    return text;
}

char* Latin1UmlautsToUtf8(char* text, size_t capacity) {
    if (capacity == 0) return text;
    const void* terminator = std::memchr(text, '\0', capacity);
    if (terminator == nullptr) return text;
    // The terminator lies within capacity, so length is at most capacity - 1 and the room computed
    // next cannot wrap.
    const size_t length = static_cast<size_t>(static_cast<const char*>(terminator) - text);
    // How many letters, from the start, still fit: each needs one byte more.
    const size_t room = capacity - 1 - length;
    size_t converted = 0;
    size_t end = 0;  // the part of the text that holds the converted letters
    for (size_t i = 0; i < length && converted < room; ++i) {
        if (IsGermanLetter(static_cast<unsigned char>(text[i]))) {
            ++converted;
            end = i + 1;
        }
    }
    if (converted == 0) return text;
    // Move the unconverted tail, then fill the front from the back.
    std::memmove(text + end + converted, text + end, length - end + 1);
    // With "äö" in a buffer of 4, length is 2 and room 1, so only ä is converted: end and
    // converted are 1, and ö moves with the terminator from index 1 to 2. Then write starts at 2
    // and puts 0xA4 at 1 and 0xC3 at 0.
    size_t write = end + converted;
    // write stays ahead of read by the number of letters still to be expanded, so no unread byte
    // is overwritten; both reach 0 together. A loop from the front would destroy the bytes behind
    // the first letter.
    for (size_t read = end; read-- > 0;) {
        const unsigned char c = static_cast<unsigned char>(text[read]);
        if (IsGermanLetter(c)) {
            text[--write] = static_cast<char>(c - UTF8_OFFSET);
            text[--write] = static_cast<char>(UTF8_LEAD);
        } else {
            text[--write] = text[read];
        }
    }
    return text;
}

}  // namespace quorva
