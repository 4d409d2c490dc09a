#include "quorva/values/text_bounded.h"

#include <cstring>

namespace quorva {
namespace {

// The length of text, or limit + 1 when it is longer than limit: nothing
// past that is read, so a text need not end within the caller's buffer.
size_t LengthUpTo(const char* text, size_t limit) {
    size_t length = 0;
    while (length <= limit && text[length] != '\0') ++length;
    return length;
}

}  // namespace

int CopyBounded(char* destination, int size, const char* text) {
    if (size < 1) return 1;
    const size_t limit = static_cast<size_t>(size) - 1;
    const size_t length = LengthUpTo(text, limit);
    const bool cut = length > limit;
    const size_t kept = cut ? limit : length;
    std::memmove(destination, text, kept);
    destination[kept] = '\0';
    return cut ? 1 : 0;
}

int AppendBounded(char* destination, int size, const char* text) {
    if (size < 1) return 1;
    const size_t limit = static_cast<size_t>(size) - 1;
    const size_t held = LengthUpTo(destination, limit);
    if (held > limit) {
        destination[limit] = '\0';
        return 1;
    }
    return CopyBounded(destination + held, static_cast<int>(limit - held + 1), text);
}

void* ZeroBuffer(void* buffer, int count) {
    if (count > 0) std::memset(buffer, 0, static_cast<size_t>(count));
    return buffer;
}

}  // namespace quorva
