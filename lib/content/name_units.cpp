/*
 * Measures a name in UTF-16 units and UTF-8 bytes and tests it for the 8.3 form. MeasureName hands
 * byte tokens to MeasureUtf8Name, which sums the units Utf8Sequence finds, and itself converts the
 * lengths of two-byte tokens. MeasureLastName cuts the last name out of a path first. Both ways
 * end in IsShortForm, and nothing is shared between calls.
 */
#include "quorva/content/name_units.h"

#include "quorva/platform/path_style.h"

namespace quorva {

namespace {

// The characters an 8.3 name may hold beside upper-case letters and digits.
bool ShortNameCharacter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (const char* allowed = "!#$%&'()-@^_`{}~"; *allowed != '\0'; ++allowed) {
        if (c == static_cast<unsigned char>(*allowed)) return true;
    }
    return false;
}

// What is short: ASCII units only, a base of 1 to 8 and an extension of up
// to 3 after one dot.
template <typename Unit>
bool IsShortForm(const Unit* units, size_t count) {
    // 12 is a base of 8, the dot and an extension of 3; longer names are refused before a unit is
    // read.
    if (count == 0 || count > 12) return false;
    size_t base = 0;
    size_t extension = 0;
    bool dot = false;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t c = units[i];
        if (c == '.') {
            // Refuses a second dot and a leading one, so "A.B.C", ".A" and ".." are not short.
            if (dot || base == 0) return false;
            dot = true;
            continue;
        }
        if (c > 0x7F || !ShortNameCharacter(static_cast<unsigned char>(c))) return false;
        ++(dot ? extension : base);
    }
    return base <= 8 && extension <= 3 && !(dot && extension == 0);
}

// The length of a valid UTF-8 sequence starting at p (at most left bytes),
// with its UTF-16 units; 0 for an invalid one.
size_t Utf8Sequence(const unsigned char* p, size_t left, uint32_t* units) {
    const unsigned char c = p[0];
    size_t length = 0;
    uint32_t code = 0;
    if (c < 0x80) return *units = 1, 1;
    // 0xC0 and 0xC1 could only begin over-long forms, so they fall through to invalid.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (length > left) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC, which is 3
        // bytes and one UTF-16 unit.
        code = code << 6 | (p[i] & 0x3F);
    }
    // Over-long forms, surrogates and what lies beyond Unicode are invalid.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    *units = code >= 0x10000 ? 2 : 1;
    return length;
}

}  // namespace

NameUnits MeasureUtf8Name(const char* bytes, size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    NameUnits measured;
    measured.utf8 = static_cast<uint32_t>(length);
    uint32_t units = 0;
    for (size_t at = 0; at < length;) {
        uint32_t sequence = 0;
        const size_t taken = Utf8Sequence(p + at, length - at, &sequence);
        if (taken == 0) {
            // One bad sequence discards the sum so far: C3 A4 FF counts 3 units, not 1 plus
            // something.
            units = static_cast<uint32_t>(length);
            break;
        }
        units += sequence;
        at += taken;
    }
    measured.utf16 = units;
    measured.shortForm = IsShortForm(p, length);
    return measured;
}

NameUnits MeasureLastName(const std::string& path) {
    size_t end = path.size();
    while (end > 0 && platform::IsSeparator(path[end - 1])) --end;
    // With a backslash as separator, "D:\Daten\" has end 8 and begin 3, so 5 bytes; "D:" stops at
    // the colon with none.
    size_t begin = end;
    while (begin > 0 && !platform::IsSeparator(path[begin - 1]) && path[begin - 1] != ':') --begin;
    return MeasureUtf8Name(path.data() + begin, end - begin);
}

NameUnits MeasureName(platform::NameToken token) {
    if (platform::NAME_TOKEN_UNIT == 1) return MeasureUtf8Name(static_cast<const char*>(token.data), token.bytes);
    const auto* bytes = static_cast<const unsigned char*>(token.data);
    const size_t count = token.bytes / 2;
    uint16_t units[512];
    NameUnits measured;
    measured.utf16 = static_cast<uint32_t>(count);
    uint32_t utf8 = 0;
    // The buffer serves only IsShortForm, which refuses more than 12 units by count, so cutting at
    // 512 cannot change its answer; both lengths still cover the whole name.
    const size_t kept = count < 512 ? count : 512;
    for (size_t i = 0; i < count; ++i) {
        // Joins the unit from two bytes, low byte first, so the token needs no alignment.
        const uint32_t unit = static_cast<uint32_t>(bytes[2 * i]) | static_cast<uint32_t>(bytes[2 * i + 1]) << 8;
        if (i < kept) units[i] = static_cast<uint16_t>(unit);
        // A surrogate pair is four bytes in all; a lone one three.
        const bool high = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count;
        const uint32_t next = high ? (static_cast<uint32_t>(bytes[2 * i + 2]) | bytes[2 * i + 3] << 8) : 0;
        if (high && next >= 0xDC00 && next <= 0xDFFF) {
            utf8 += 4;
            if (i + 1 < kept) units[i + 1] = static_cast<uint16_t>(next);
            // Skips the low half, already counted in the four bytes and stored above.
            ++i;
        } else {
            utf8 += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    measured.utf8 = utf8;
    measured.shortForm = IsShortForm(units, kept);
    return measured;
}

}  // namespace quorva
