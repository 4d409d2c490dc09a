/*
 * Copies a text into a static buffer and adds a break after a blank when the next word would pass
 * the width. Both public functions run the same Wrap but fill separate buffers, so a call of one
 * leaves the other's result intact.
 */
#include "quorva/values/text_wrap.h"

#include <cstring>

#include "quorva/basics/bounded_text.h"

namespace quorva {

namespace {

// Length of the word that starts at text: up to and including its first
// blank, or up to the end.
size_t NextWordLength(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') {
        if (text[length++] == ' ') break;
    }
    return length;
}

const char* Wrap(char (&wrapped)[WRAP_TEXT_SIZE], const char* text, const char* lineBreak, size_t breakLength,
                 int width) {
    BoundedText out(wrapped, sizeof(wrapped));
    const size_t length = std::strlen(text);
    // A negative width must not reach the cast: it would become a huge number and let the text
    // pass as short. It goes to the loop instead, which then breaks after each blank.
    if (width >= 0 && length <= static_cast<size_t>(width)) {
        out.Append(text, length);
        return wrapped;
    }
    long long count = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (!out.Append(*c)) break;
        ++count;
        if (*c == ' ') {
            const size_t word = NextWordLength(c + 1);
            // For "aa bb cc" and width 5, count is 3 after the first blank and "bb " makes 6, so a
            // break follows; after the next blank 3 + 2 is 5, which still fits.
            if (count + static_cast<long long>(word) > width) {
                if (!out.Append(lineBreak, breakLength)) break;
                count = 0;
            }
        }
    }
    return wrapped;
}

}  // namespace

const char* WrapText(const char* text, bool markup, int width) {
    static char wrapped[WRAP_TEXT_SIZE];
    return markup ? Wrap(wrapped, text, "<br>", 4, width) : Wrap(wrapped, text, "\n", 1, width);
}

const char* WrapTextWith(const char* text, char lineBreak, int width) {
    static char wrapped[WRAP_TEXT_SIZE];
    return Wrap(wrapped, text, &lineBreak, 1, width);
}

}  // namespace quorva
