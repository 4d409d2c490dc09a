/*
 * Copies a text from left to right into a static buffer and puts the replacement in wherever the
 * search text starts. All writing goes through one lambda that keeps the limit, and its false
 * result ends the scan.
 */
#include "quorva/values/text_replace.h"

#include <cstring>

namespace quorva {

const char* ReplaceAll(const char* text, const char* search, const char* replacement) {
    static char result[REPLACE_TEXT_SIZE];
    const size_t searchLength = std::strlen(search);
    const size_t replacementLength = std::strlen(replacement);
    size_t length = 0;
    const size_t limit = sizeof(result) - 1;
    // Appends up to the limit; false once the limit is reached.
    auto append = [&](const char* piece, size_t pieceLength) {
        // length never exceeds limit, so the difference cannot wrap. With room for 2, a
        // replacement of 5 characters gives its first 2.
        const size_t taken = pieceLength < limit - length ? pieceLength : limit - length;
        std::memcpy(result + length, piece, taken);
        length += taken;
        return taken == pieceLength;
    };
    const char* c = text;
    while (*c != '\0') {
        // strncmp with length 0 reports a match, and c would then never advance, so an empty
        // search text is kept out here.
        if (searchLength > 0 && std::strncmp(c, search, searchLength) == 0) {
            if (!append(replacement, replacementLength)) break;
            c += searchLength;
        } else {
            if (!append(c, 1)) break;
            ++c;
        }
    }
    result[length] = '\0';
    return result;
}

}  // namespace quorva
