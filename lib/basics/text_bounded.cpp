/*
 * Fits BoundedText to int sizes and 0 or 1 results; sizes below 1 return first, since a negative
 * one cast to size_t would be huge.
 */
#include "quorva/basics/text_bounded.h"

#include <cstring>

#include "quorva/basics/bounded_text.h"

namespace quorva {

int CopyBounded(char* destination, int size, const char* text) {
    if (size < 1) return 1;
    // The public constructor would write a terminator first, emptying text if it starts at
    // destination.
    BoundedText copy = BoundedText::Overwriting(destination, static_cast<size_t>(size), TextOverflow::CUT_TO_FIT);
    return copy.Append(text) ? 0 : 1;
}

int AppendBounded(char* destination, int size, const char* text) {
    if (size < 1) return 1;
    BoundedText joined = BoundedText::Continuing(destination, static_cast<size_t>(size), TextOverflow::CUT_TO_FIT);
    return joined.Append(text) ? 0 : 1;
}

void* ZeroBuffer(void* buffer, int count) {
    if (count > 0) std::memset(buffer, 0, static_cast<size_t>(count));
    return buffer;
}

}  // namespace quorva
