/*
 * Splits a separated line into fields and turns the "(CHR n)" notation back into characters.
 * GetField splits first and decodes the copied field afterwards, so a separator written as "(CHR
 * 59)" does not split the line; CountFields counts the same raw separators. A caller who uses
 * CutAtSemicolon as well must cut before decoding, or a decoded semicolon would end the text.
 */
#include "quorva/values/text_fields.h"

#include <cstring>

#include "quorva/basics/bounded_text.h"
#include "quorva/values/decimal_reader.h"

namespace quorva {

namespace {

constexpr char CHR_OPENING[] = "(CHR ";
constexpr size_t CHR_OPENING_LENGTH = sizeof(CHR_OPENING) - 1;

}  // namespace

const char* GetField(const char* text, int index, char separator) {
    static char field[FIELD_TEXT_SIZE];
    BoundedText result(field, sizeof(field));
    int count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == separator) {
            // For index 1 in a;b;c the first separator makes count 1 and copying starts; the
            // second makes it 2 and ends the scan. A negative index never equals count, so nothing
            // is copied.
            if (++count > index) break;
        } else if (count == index) {
            if (!result.Append(*c)) break;
        }
    }
    DecodeChrSequences(field);
    return field;
}

int CountFields(const char* text, char separator) {
    if (text[0] == '\0') return 0;
    int count = 1;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == separator) ++count;
    }
    return count;
}

char* CutAtSemicolon(char* text) {
    char* semicolon = std::strchr(text, ';');
    if (semicolon != nullptr) *semicolon = '\0';
    return text;
}

char* DecodeChrSequences(char* text) {
    if (std::strstr(text, CHR_OPENING) == nullptr) return text;
    // The result is never longer than what has been read, so it is written
    // over the text itself: write <= groupStart <= read at every step.
    size_t write = 0;
    size_t groupStart = 0;
    bool inGroup = false;
    size_t read = 0;
    for (; text[read] != '\0'; ++read) {
        const char c = text[read];
        if (c == '(') {
            inGroup = true;  // an open group's characters are dropped
            groupStart = read;
        } else if (inGroup && c == ')') {
            inGroup = false;
            const size_t groupLength = read + 1 - groupStart;
            // The opening holds no ")", so a match means the group has at least 6 characters and
            // the length below cannot wrap. "(CHR 59)" has 8, which leaves 8 - 5 - 1 = 2 digits to
            // read.
            if (std::strncmp(text + groupStart, CHR_OPENING, CHR_OPENING_LENGTH) == 0) {
                const char code = static_cast<char>(
                    ReadDecimal(text + groupStart + CHR_OPENING_LENGTH, groupLength - CHR_OPENING_LENGTH - 1));
                text[write] = code;
                if (code == '\0') return text;
                ++write;
            } else {
                std::memmove(text + write, text + groupStart, groupLength);
                write += groupLength;
            }
        } else if (!inGroup) {
            text[write++] = c;
        }
    }
    if (inGroup) {
        // The terminator is not moved along; it is written below, behind the kept group.
        std::memmove(text + write, text + groupStart, read - groupStart);
        write += read - groupStart;
    }
    text[write] = '\0';
    return text;
}

}  // namespace quorva
