/*
 * Fills the shared tables of subdirectory names and link marks for one directory. The walk
 * collects entries in the order found, the list is then cut to the table's capacity and sorted,
 * and copying into the tables comes last, after the search has ended. ListSubdirectories writes no
 * entry beyond the count it returns, so callers have to go by that count.
 */
#include "quorva/trees/subdirectory_listing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "quorva/trees/directory_tables.h"
#include "quorva/trees/directory_walk.h"
#include "quorva/trees/extension_groups.h"
#include "quorva/trees/listing_core.h"

namespace quorva {

namespace {

char PlainUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Puts subdirectories collected from a search into table order and applies
// the table's limits.
void OrderSubdirectories(std::vector<ListedSubdirectory>* found) {
    std::vector<ListedSubdirectory> kept;
    kept.reserve(found->size());
    for (ListedSubdirectory& entry : *found) {
        // The limit applies before sorting, so the names left out are the last ones found, not the
        // last ones of the alphabet.
        if (static_cast<int>(kept.size()) >= TABLE_CAPACITY) {
            NoteTableOverflow();
            break;
        }
        kept.push_back(std::move(entry));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const ListedSubdirectory& a, const ListedSubdirectory& b) {
        return PlainUpperBefore(a.name.c_str(), b.name.c_str());
    });
    *found = std::move(kept);
}

}  // namespace

// Names that end together count as not before each other, as the sort requires of equal keys.
// Upper-casing puts the underscore after the letters: "ab" comes before "a_b", since B is 66 and
// the underscore 95.
bool PlainUpperBefore(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const auto left = static_cast<unsigned char>(PlainUpper(*a));
        const auto right = static_cast<unsigned char>(PlainUpper(*b));
        if (left != right) return left < right;
        if (left == 0) return false;
    }
}

std::vector<ListedSubdirectory> ReadSubdirectories(const std::string& directory) {
    std::vector<ListedSubdirectory> found;
    WalkDirectory(FilePattern(directory, "*"), [&](const platform::DirectoryEntry& entry) {
        if (!IsDirectoryEntry(entry) || IsDotOrDotDot(entry.name)) return true;
        if (!IsTextName(entry.name, ListedFlagsOf(entry), static_cast<size_t>(TABLE_NAME_SIZE))) {
            NoteNameLeftOut(entry.name, ListedFlagsOf(entry));
            return true;
        }
        found.push_back(ListedSubdirectory{entry.name, IsDirectoryLink(entry)});
        // One beyond the table is enough to know that names were left out.
        return static_cast<int>(found.size()) <= TABLE_CAPACITY;
    });
    OrderSubdirectories(&found);
    return found;
}

int ListSubdirectories(const char* dir) {
    RestartUnnameableEntries();
    const std::vector<ListedSubdirectory> found = ReadSubdirectories(dir);
    const int count = static_cast<int>(found.size());
    for (int i = 0; i < count; ++i) {
        const ListedSubdirectory& entry = found[static_cast<size_t>(i)];
        // The size of a string excludes its terminator, hence one byte more.
        std::memcpy(subdirectoryNames[i], entry.name.c_str(), entry.name.size() + 1);
        subdirectoryLinks[i] = entry.isLink;
    }
    return count;
}

}  // namespace quorva
