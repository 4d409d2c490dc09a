#include "quorva/platform/wildcard.h"

#include <cstring>
#include <string>

#include "quorva/platform/system_calls.h"

namespace quorva::platform {

namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Iterative glob with one backtrack point: linear in practice, never recursive,
// so a hostile pattern of many stars costs time proportional to its length
// times the name's, not exponential. fold gives each character the one code
// it shares with the characters the file system takes as the same letter.
template <typename Character, typename FoldCase>
bool Glob(const Character* pattern, size_t patternLength, const Character* name, size_t nameLength, FoldCase fold) {
    size_t p = 0;
    size_t n = 0;
    size_t starP = static_cast<size_t>(-1);
    size_t starN = 0;
    while (n < nameLength) {
        // A star is a wildcard first, also against a name's own "*": taken
        // as that character, "*.txt" would miss "*x.txt".
        if (p < patternLength && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < patternLength && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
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

bool IsAscii(const char* text) {
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    }
    return true;
}

// Both texts folded the way the file system compares names; the trailing dot
// of a "no extension" pattern is left off by dropLastDot.
bool FoldedMatch(const char* pattern, const char* name, bool dropLastDot) {
    // Names of A to Z alone fold alike everywhere; only other letters need
    // the file system's own table.
    if (!IsAscii(pattern) || !IsAscii(name)) {
        std::u32string foldedPattern;
        std::u32string foldedName;
        if (Os().foldNameCase(pattern, &foldedPattern) && Os().foldNameCase(name, &foldedName)) {
            size_t patternLength = foldedPattern.size();
            if (dropLastDot && patternLength > 0) --patternLength;
            return Glob(foldedPattern.data(), patternLength, foldedName.data(), foldedName.size(),
                        [](char32_t c) { return c; });
        }
    }
    size_t patternLength = std::strlen(pattern);
    if (dropLastDot && patternLength > 0) --patternLength;
    return Glob(pattern, patternLength, name, std::strlen(name), Fold);
}

}  // namespace

bool WildcardMatch(const char* pattern, const char* name) {
    if (std::strcmp(pattern, "*") == 0 || std::strcmp(pattern, "*.*") == 0) return true;
    const size_t length = std::strlen(pattern);
    if (length > 0 && pattern[length - 1] == '.') {
        const bool hasExtension =
            std::strchr(name, '.') != nullptr && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
        return FoldedMatch(pattern, name, !hasExtension);
    }
    return FoldedMatch(pattern, name, false);
}

}  // namespace quorva::platform
