#include "quorva/values/name_sort.h"

#include <cstring>
#include <vector>

#include "quorva/records/memory_block.h"

namespace quorva {

namespace {

size_t NameLength(const char* slot, size_t width) {
    // The search stops at the slot's edge, because a full slot has no terminator and strlen would
    // run into the next name.
    const void* terminator = std::memchr(slot, '\0', width);
    return terminator != nullptr ? static_cast<size_t>(static_cast<const char*>(terminator) - slot) : width;
}

unsigned char KeyByte(char c) {
    // Unsigned, so that bytes from 0x80 up sort after ASCII even where char is signed.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// <0, 0, >0 as the upper-cased keys of the two names compare.
int CompareKeys(const char* a, size_t aLength, const char* b, size_t bLength) {
    const size_t common = aLength < bLength ? aLength : bLength;
    for (size_t i = 0; i < common; ++i) {
        const unsigned char ka = KeyByte(a[i]);
        const unsigned char kb = KeyByte(b[i]);
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    // Reached when the shorter key is a prefix of the longer: "Ab" sorts before "ABC".
    if (aLength == bLength) return 0;
    return aLength < bLength ? -1 : 1;
}

// Copies the text of one slot into another: its characters and, when there
// is room in the slot, the terminator.
void CopyName(char* to, const char* from, size_t length, size_t width) {
    std::memmove(to, from, length);
    // With length equal to width the terminator would land in the next slot's first byte.
    if (length < width) to[length] = '\0';
}

}  // namespace

int SortNames(char* names, int count, int width) {
    if (names == nullptr || count < 2 || width < 1) return 0;
    const size_t slotWidth = static_cast<size_t>(width);
    std::vector<char> held(slotWidth);
    for (int i = 0; i < count - 1; ++i) {
        int chosen = i;
        char* chosenSlot = static_cast<char*>(ElementAt(names, i, slotWidth));
        size_t chosenLength = NameLength(chosenSlot, slotWidth);
        for (int j = i + 1; j < count; ++j) {
            char* slot = static_cast<char*>(ElementAt(names, j, slotWidth));
            const size_t length = NameLength(slot, slotWidth);
            // Strictly smaller, so the earliest of several equal keys is chosen and a slot already
            // holding the smallest is not moved.
            if (CompareKeys(slot, length, chosenSlot, chosenLength) < 0) {
                chosen = j;
                chosenSlot = slot;
                chosenLength = length;
            }
        }
        if (chosen == i) continue;
        char* first = static_cast<char*>(ElementAt(names, i, slotWidth));
        const size_t firstLength = NameLength(first, slotWidth);
        // The buffer gets no terminator; firstLength carries the length until the text goes into
        // the chosen slot.
        std::memcpy(held.data(), first, firstLength);
        CopyName(first, chosenSlot, chosenLength, slotWidth);
        CopyName(chosenSlot, held.data(), firstLength, slotWidth);
    }
    return 0;
}

}  // namespace quorva
