#include "trees/recursive_listing.h"

#include <cstring>
#include <string>
#include <vector>

#include "trees/directory_tables.h"
#include "trees/directory_walk.h"
#include "trees/extension_groups.h"
#include "trees/listing_core.h"

namespace quorva {

namespace {

bool FitsDirectoryField(const std::string& directory) {
    return directory.size() < static_cast<size_t>(TABLE_PATH_SIZE);
}

// The overflow count when the current listing began.
uint32_t overflowsBefore = 0;

// Notes an overflow when a directory the full table cannot take holds a
// matching file: a tree that merely has empty directories left is complete.
// Once the listing has noted one, nobody learns more from another look.
void NoteIfLeftOut(const std::string& directory, const std::vector<std::string>& groups) {
    if (TableOverflowCount() != overflowsBefore) return;
    if (HoldsMatchingFile(directory, groups)) NoteTableOverflow();
}

int Walk(const std::string& directory, const std::vector<std::string>& groups, int start) {
    if (start >= TABLE_CAPACITY) {
        NoteIfLeftOut(directory, groups);
        return 0;
    }
    if (!FitsDirectoryField(directory)) {
        NoteIfLeftOut(directory, groups);
        return 0;
    }
    std::vector<ListedSubdirectory> subdirectories;
    bool subdirectoriesRead = false;
    const int files = ListDirectoryFiles(directory, groups, start, &subdirectories, &subdirectoriesRead);
    for (int i = start; i < start + files; ++i) {
        std::memcpy(fileDirectories[i], directory.c_str(), directory.size() + 1);
    }
    int total = files;
    start += files;
    // With the table full, the subdirectories are still visited: the walk
    // below only looks whether a matching file is left out.
    if (!subdirectoriesRead) subdirectories = ReadSubdirectories(directory);
    for (const ListedSubdirectory& subdirectory : subdirectories) {
        if (subdirectory.isLink) continue;
        const int listed = Walk(directory + "\\" + subdirectory.name, groups, start);
        total += listed;
        start += listed;
    }
    return total;
}

int ListRecursive(const char* dir, const std::vector<std::string>& groups, int start) {
    int total = 0;
    overflowsBefore = TableOverflowCount();
    if (start >= 0 && start <= TABLE_CAPACITY) total = Walk(dir, groups, start);
    lastCount = total;
    return total;
}

}  // namespace

bool HoldsMatchingFile(const std::string& directory, const std::vector<std::string>& groups) {
    bool holds = false;
    for (const std::string& group : groups) {
        WalkDirectory(FilePattern(directory, group), [&](const platform::DirectoryEntry& entry) {
            holds = !IsDirectoryEntry(entry);
            return !holds;
        });
        if (holds) return true;
    }
    std::vector<std::string> below;
    WalkDirectory(FilePattern(directory, "*"), [&](const platform::DirectoryEntry& entry) {
        if (IsDirectoryEntry(entry) && !IsDirectoryLink(entry) && !IsDotOrDotDot(entry.name)) {
            below.push_back(entry.name);
        }
        return true;
    });
    for (const std::string& name : below) {
        if (HoldsMatchingFile(directory + "\\" + name, groups)) return true;
    }
    return false;
}

int ListFilesRecursive(const char* dir, const char* extensions, int start) {
    return ListRecursive(dir, ExtensionGroups(extensions), start);
}

int ListFilesRecursiveWithExtension(const char* dir, const char* extension, int start) {
    const std::string group = extension[0] == '\0' ? "*" : extension;
    return ListRecursive(dir, {group}, start);
}

}  // namespace quorva
