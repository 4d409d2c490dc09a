#include "quorva/values/text_case.h"

namespace quorva {
namespace {

// Letters are compared by their code, not through the C library's locale,
// so that no setting can make an umlaut change.
void CopyConverted(char* result, const char* text, char from, char to) {
    int length = 0;
    for (; length < CASE_TEXT_SIZE - 1 && text[length] != '\0'; ++length) {
        const char c = text[length];
        result[length] = c >= from && c <= static_cast<char>(from + 25) ? static_cast<char>(c - from + to) : c;
    }
    result[length] = '\0';
}

}  // namespace

const char* UpperCaseCopy(const char* text) {
    static char result[CASE_TEXT_SIZE];
    CopyConverted(result, text, 'a', 'A');
    return result;
}

const char* LowerCaseCopy(const char* text) {
    static char result[CASE_TEXT_SIZE];
    CopyConverted(result, text, 'A', 'a');
    return result;
}

}  // namespace quorva
