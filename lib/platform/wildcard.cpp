#include "platform/wildcard.h"

#include <cstring>

namespace quorva::platform {

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Iterative glob with one backtrack point: linear in practice, never recursive,
// so a hostile pattern of many stars costs time proportional to its length
// times the name's, not exponential.
bool Glob(const char* pattern, size_t patternLength, const char* name) {
    size_t p = 0;
    size_t n = 0;
    size_t starP = static_cast<size_t>(-1);
    size_t starN = 0;
    const size_t nameLength = std::strlen(name);
    while (n < nameLength) {
        if (p < patternLength && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < patternLength && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != static_cast<size_t>(-1)) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < patternLength && pattern[p] == '*') ++p;
    return p == patternLength;
}

}  // namespace

bool WildcardMatch(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*") == 0 || std::strcmp(pattern, "*.*") == 0) return true;
    const size_t length = std::strlen(pattern);
    if (length > 0 && pattern[length - 1] == '.') {
        if (std::strchr(name, '.') != nullptr && std::strcmp(name, ".") != 0 &&
            std::strcmp(name, "..") != 0) {
            return Glob(pattern, length, name);
        }
        return Glob(pattern, length - 1, name);
    }
    return Glob(pattern, length, name);
}

}  // namespace quorva::platform
