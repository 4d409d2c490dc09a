#include "quorva/trees/name_lists.h"

#include <cstring>
#include <string>

#include "quorva/trees/directory_tables.h"
#include "quorva/trees/directory_walk.h"
#include "quorva/trees/extension_groups.h"
#include "quorva/trees/listing_core.h"
#include "quorva/trees/record_lists.h"

namespace quorva {

namespace {

// name is the entry's own name: one holding a separator would make the text
// name another entry than the one listed.
bool WriteText(GrowableList& list, int index, const std::string& text, const platform::DirectoryEntry& found) {
    const uint8_t flags = ListedFlagsOf(found);
    if (!IsTextName(found.name, flags, static_cast<size_t>(RECORD_TEXT_SIZE))) {
        NoteNameLeftOut(found.name, flags);
        return false;
    }
    // The name alone may fit while the joined path does not: a 255-character directory, a
    // separator and a 10-character name make 266, over the 259 that fit.
    if (text.size() >= static_cast<size_t>(RECORD_TEXT_SIZE)) {
        NoteTableOverflow();
        return false;
    }
    // Starting anew waits until a text has passed the checks, so a listing that accepts nothing
    // leaves the former list in place. After a change of kind the list is empty, and an index
    // above 0 makes Write return null.
    if (index == 0 || list.EntrySize() != static_cast<uint32_t>(RECORD_TEXT_SIZE)) {
        list.StartAnew(RECORD_TEXT_SIZE);
    }
    void* entry = list.Write(index);
    if (entry == nullptr) {
        NoteTableOverflow();
        return false;
    }
    std::memcpy(entry, text.c_str(), text.size() + 1);
    return true;
}

int CollectFiles(const char* dir, const char* extensions, int start, bool wholePaths) {
    if (start == 0) {
        listedSize = 0;
        RestartUnnameableEntries();
    }
    int count = 0;
    if (start >= 0) {
        const std::string prefix = wholePaths ? std::string(dir) + "\\" : std::string();
        for (const std::string& group : ExtensionGroups(extensions)) {
            WalkDirectory(FilePattern(dir, group), [&](const platform::DirectoryEntry& entry) {
                if (!IsDirectoryEntry(entry) && WriteText(recordList, start + count, prefix + entry.name, entry)) {
                    ++count;
                    listedSize += entry.size;
                }
                return true;
            });
        }
    }
    lastCount = count;
    return count;
}

}  // namespace

int CollectFileNames(const char* dir, const char* extensions, int start) {
    return CollectFiles(dir, extensions, start, false);
}

int CollectFilePaths(const char* dir, const char* extensions, int start) {
    return CollectFiles(dir, extensions, start, true);
}

int CollectSubdirectoryNames(const char* dir) {
    RestartUnnameableEntries();
    int count = 0;
    WalkDirectory(FilePattern(dir, "*"), [&](const platform::DirectoryEntry& entry) {
        if (IsDirectoryEntry(entry) && !IsDotOrDotDot(entry.name) &&
            WriteText(subdirectoryList, count, entry.name, entry)) {
            ++count;
        }
        return true;
    });
    return count;
}

}  // namespace quorva
