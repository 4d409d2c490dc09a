#include "quorva/values/text_single_line.h"

#include <cstring>

namespace quorva {
namespace {

// How many characters of text at its start make one line break; 0 for none.
int BreakLength(const char* text) {
    if (std::strncmp(text, "<br>", 4) == 0) return 4;
    if (text[0] == '\r') return text[1] == '\n' ? 2 : 1;
    if (text[0] == '\t' && text[1] == '\n') return 2;
    if (text[0] == '\n') return 1;
    return 0;
}

}  // namespace

const char* ToSingleLine(const char* text) {
    static char result[SINGLE_LINE_SIZE];
    std::memset(result, 0, sizeof(result));
    int length = 0;
    while (*text != '\0' && length < SINGLE_LINE_SIZE - 1) {
        const int breakLength = BreakLength(text);
        result[length++] = breakLength > 0 ? ' ' : *text;
        text += breakLength > 0 ? breakLength : 1;
    }
    if (length > 0 && result[length - 1] == ' ') result[length - 1] = '\0';
    return result;
}

}  // namespace quorva
