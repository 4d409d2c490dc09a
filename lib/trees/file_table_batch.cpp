/*
 * Gathers the files of one listing in memory and writes them to the program-wide tables in sorted
 * order. Offer checks a name, builds its sort key and adds the size to listedSize at once, while
 * the tables and lastCount change only in Write. Several searches can therefore feed one batch and
 * still come out sorted together.
 */
#include <algorithm>
#include <cstring>

#include "quorva/platform/os_types.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/listing_core.h"
#include "quorva/values/umlauts.h"

namespace quorva {

namespace {

// "%-190s.%s" of the upper-cased base name and extension, split at the last
// dot as the path functions split a name (a name holds no separator here).
std::string SortKey(const char* name) {
    char upper[platform::ENTRY_NAME_LENGTH + 1];
    std::strncpy(upper, name, sizeof(upper) - 1);
    upper[sizeof(upper) - 1] = '\0';
    const char* upperCased = ToUpperGerman(upper);
    const char* dot = std::strrchr(upperCased, '.');
    const size_t baseLength = dot == nullptr ? std::strlen(upperCased) : static_cast<size_t>(dot - upperCased);
    std::string key;
    key.reserve(baseLength < 190 ? 192 + (dot == nullptr ? 0 : std::strlen(dot)) : baseLength + 2 + 260);
    key.append(upperCased, baseLength);
    // Padding puts the extension at a fixed column: "a.txt" becomes A, 189 spaces, a dot and TXT.
    // A base of 190 or more is kept whole.
    if (baseLength < 190) key.append(190 - baseLength, ' ');
    key.push_back('.');
    if (dot != nullptr) key.append(dot + 1);
    return key;
}

}  // namespace

// A start of 1990 leaves room for 10 files; a negative start, or one of 2000 and up, leaves none.
FileTableBatch::FileTableBatch(int start) : start_(start), room_(start < 0 ? 0 : std::max(0, TABLE_CAPACITY - start)) {}

bool FileTableBatch::Offer(const char* name, uint8_t listedFlags, uint64_t size) {
    if (Full()) {
        NoteTableOverflow();
        return false;
    }
    if (!IsTextName(name, listedFlags, static_cast<size_t>(TABLE_NAME_SIZE))) {
        NoteNameLeftOut(name, listedFlags);
        // True keeps the search going, since one unusable name says nothing about the next.
        return true;
    }
    found_.push_back(Found{SortKey(name), name, size});
    listedSize += static_cast<uint32_t>(size & 0xFFFFFFFFu);
    return true;
}

int FileTableBatch::Write() {
    // std::string compares through char_traits<char>, which orders bytes as
    // unsigned characters.
    std::stable_sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
    const int count = static_cast<int>(found_.size());
    for (int i = 0; i < count; ++i) {
        const Found& file = found_[static_cast<size_t>(i)];
        std::memcpy(fileNames[start_ + i], file.name.c_str(), file.name.size() + 1);
        fileSizes[start_ + i] = static_cast<uint32_t>(file.size & 0xFFFFFFFFu);
        fileSizesExact[start_ + i] = file.size;
    }
    lastCount = count;
    return count;
}

}  // namespace quorva
