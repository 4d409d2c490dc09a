/*
 * Trims texts inside the caller's buffer by moving characters towards the front and ending the
 * text earlier. CollapseBlanks runs TrimBlanks first, so it only meets runs of blanks inside the
 * text.
 */
#include "quorva/values/text_trim.h"

#include <cstring>

namespace quorva {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

char* TrimBlanks(char* text) {
    size_t start = 0;
    while (IsBlankOrTab(text[start])) ++start;
    size_t length = std::strlen(text + start);
    if (start > 0) std::memmove(text, text + start, length + 1);
    while (length > 0 && IsBlankOrTab(text[length - 1])) --length;
    text[length] = '\0';
    return text;
}

char* CollapseBlanks(char* text) {
    TrimBlanks(text);
    size_t write = 0;
    for (size_t read = 0; text[read] != '\0'; ++read) {
        // Compares with the last character written, not the last one read, so a run of any length
        // leaves one blank.
        if (text[read] == ' ' && write > 0 && text[write - 1] == ' ') continue;
        text[write++] = text[read];
    }
    text[write] = '\0';
    return text;
}

char* StripQuotes(char* text) {
    if (text[0] == '\'') {
        size_t read = 1;
        while (text[read] != '\0' && text[read] != '\'') {
            text[read - 1] = text[read];
            ++read;
        }
        text[read - 1] = '\0';
    }
    // The branch above leaves no quote behind, so this step only changes a text that did not begin
    // with one.
    const size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\'') text[length - 1] = '\0';
    return text;
}

}  // namespace quorva
