#include "trees/subdirectory_listing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "trees/directory_tables.h"
#include "trees/directory_walk.h"
#include "trees/extension_groups.h"
#include "trees/listing_core.h"

namespace quorva {

namespace {

std::string PlainUpper(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

}  // namespace

void OrderSubdirectories(std::vector<ListedSubdirectory>* found) {
    std::vector<ListedSubdirectory> kept;
    kept.reserve(found->size());
    for (ListedSubdirectory& entry : *found) {
        if (static_cast<int>(kept.size()) >= TABLE_CAPACITY) {
            NoteTableOverflow();
            break;
        }
        if (entry.name.size() >= static_cast<size_t>(TABLE_NAME_SIZE) || HoldsSeparator(entry.name.c_str())) {
            NoteTableOverflow();
            continue;
        }
        kept.push_back(std::move(entry));
    }
    std::vector<std::string> keys;
    keys.reserve(kept.size());
    std::vector<size_t> order(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        keys.push_back(PlainUpper(kept[i].name));
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    found->clear();
    for (size_t i : order) found->push_back(std::move(kept[i]));
}

std::vector<ListedSubdirectory> ReadSubdirectories(const std::string& directory) {
    std::vector<ListedSubdirectory> found;
    WalkDirectory(FilePattern(directory, "*"), [&](const platform::DirectoryEntry& entry) {
        if (!IsDirectoryEntry(entry) || IsDotOrDotDot(entry.name)) return true;
        if (std::strlen(entry.name) >= static_cast<size_t>(TABLE_NAME_SIZE) || HoldsSeparator(entry.name)) {
            NoteTableOverflow();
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
    const std::vector<ListedSubdirectory> found = ReadSubdirectories(dir);
    const int count = static_cast<int>(found.size());
    for (int i = 0; i < count; ++i) {
        const ListedSubdirectory& entry = found[static_cast<size_t>(i)];
        std::memcpy(subdirectoryNames[i], entry.name.c_str(), entry.name.size() + 1);
        subdirectoryLinks[i] = entry.isLink;
    }
    return count;
}

}  // namespace quorva
