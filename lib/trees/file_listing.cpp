#include "trees/file_listing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system_calls.h"
#include "trees/directory_tables.h"
#include "trees/directory_walk.h"
#include "trees/extension_groups.h"
#include "trees/listing_core.h"
#include "values/umlauts.h"

namespace quorva {

namespace {

struct FoundFile {
    std::string key;
    std::string name;
    uint64_t size;
};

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
    if (baseLength < 190) key.append(190 - baseLength, ' ');
    key.push_back('.');
    if (dot != nullptr) key.append(dot + 1);
    return key;
}

bool KeyBefore(const FoundFile& a, const FoundFile& b) {
    // std::string compares through char_traits<char>, which orders bytes as
    // unsigned characters.
    return a.key < b.key;
}

}  // namespace

int ListDirectoryFiles(const std::string& directory, const std::vector<std::string>& groups, int start,
                       std::vector<ListedSubdirectory>* subdirectories, bool* subdirectoriesRead) {
    if (start == 0) listedSize = 0;
    const int room = start < 0 ? 0 : TABLE_CAPACITY - start;
    std::vector<FoundFile> found;
    if (subdirectoriesRead != nullptr) *subdirectoriesRead = false;
    for (const std::string& group : groups) {
        const bool alsoSubdirectories =
            subdirectories != nullptr && MatchesEveryName(group) && !*subdirectoriesRead;
        if (alsoSubdirectories) {
            subdirectories->clear();
            *subdirectoriesRead = true;
        }
        bool full = false;
        WalkDirectory(FilePattern(directory, group), [&](const platform::DirectoryEntry& entry) {
            if (IsDirectoryEntry(entry)) {
                if (alsoSubdirectories && !IsDotOrDotDot(entry.name)) {
                    subdirectories->push_back(ListedSubdirectory{entry.name, IsDirectoryLink(entry)});
                }
                return true;
            }
            if (full) return true;
            if (static_cast<int>(found.size()) >= room) {
                // This group's files end here; a walk that also collects the
                // subdirectories goes on for them.
                NoteTableOverflow();
                full = true;
                return alsoSubdirectories;
            }
            if (std::strlen(entry.name) >= static_cast<size_t>(TABLE_NAME_SIZE) || HoldsSeparator(entry.name)) {
                NoteTableOverflow();
                return true;
            }
            found.push_back(FoundFile{SortKey(entry.name), entry.name, entry.fullSize});
            listedSize += entry.size;
            return true;
        });
    }
    if (subdirectoriesRead != nullptr && *subdirectoriesRead) OrderSubdirectories(subdirectories);
    std::stable_sort(found.begin(), found.end(), KeyBefore);
    const int count = static_cast<int>(found.size());
    for (int i = 0; i < count; ++i) {
        const FoundFile& file = found[static_cast<size_t>(i)];
        char* name = fileNames[start + i];
        std::memcpy(name, file.name.c_str(), file.name.size() + 1);
        fileSizes[start + i] = static_cast<uint32_t>(file.size & 0xFFFFFFFFu);
        fileSizesExact[start + i] = file.size;
    }
    lastCount = count;
    return count;
}

int ListFilesSorted(const char* dir, const char* extensions, int start) {
    return ListDirectoryFiles(dir, ExtensionGroups(extensions), start, nullptr, nullptr);
}

int CountMatchingFiles(const char* dir, const char* extensions) {
    int count = 0;
    for (const std::string& group : ExtensionGroups(extensions)) {
        WalkDirectory(FilePattern(dir, group), [&](const platform::DirectoryEntry& entry) {
            if (!IsDirectoryEntry(entry)) ++count;
            return true;
        });
    }
    return count;
}

int PurgeDirectoryFiles(const char* dir) {
    const int count = ListFilesSorted(dir, "", 0);
    for (int i = 0; i < count; ++i) {
        const std::string path = std::string(dir) + "\\" + fileNames[i];
        (void)platform::Os().removeFile(path.c_str());
    }
    return 0;
}

}  // namespace quorva
