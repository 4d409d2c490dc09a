#include "quorva/trees/file_listing.h"

#include <string>
#include <vector>

#include "quorva/trees/directory_tables.h"
#include "quorva/trees/directory_walk.h"
#include "quorva/trees/extension_groups.h"
#include "quorva/trees/listing_core.h"

namespace quorva {

int ListFilesSorted(const char* dir, const char* extensions, int start) {
    if (start == 0) {
        listedSize = 0;
        RestartUnnameableEntries();
    }
    FileTableBatch batch(start);
    for (const std::string& group : ExtensionGroups(extensions)) {
        // A full table ends this group's walk at its first file; the next
        // group is still searched and stops at its first file the same way.
        WalkDirectory(FilePattern(dir, group), [&](const platform::DirectoryEntry& entry) {
            if (IsDirectoryEntry(entry)) return true;
            return batch.Offer(entry.name, ListedFlagsOf(entry), entry.fullSize);
        });
    }
    return batch.Write();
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

}  // namespace quorva
