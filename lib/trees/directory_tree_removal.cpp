#include "trees/directory_tree_removal.h"

#include <string>
#include <vector>

#include "files/directory_link.h"
#include "files/file_tests.h"
#include "platform/system_calls.h"
#include "trees/directory_tables.h"
#include "trees/directory_walk.h"
#include "trees/listing_core.h"
#include "trees/subdirectory_listing.h"

namespace quorva {

namespace {

bool IsDirectoryPath(const char* path) {
    const uint32_t attributes = platform::Os().getAttributes(path);
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0;
}

int RemoveExisting(const char* path);

}  // namespace

int RemoveDirectoryTree(const char* path) {
    if (!DirectoryExists(path)) return 0;
    return RemoveExisting(path);
}

namespace {

// Below the start, every directory was just listed: its own attributes tell
// whether it is still there, without a search of its parent (which would
// make a wide directory cost the square of its size).
int RemoveExisting(const char* path) {
    auto& os = platform::Os();
    if (IsLinkPath(path)) return RemoveDirectoryLink(path) || !IsDirectoryPath(path) ? 0 : 1;
    os.removeDirectory(path);
    if (!IsDirectoryPath(path)) return 0;
    for (;;) {
        // The names are copied out of the table, which every level below
        // refills.
        const int count = ListSubdirectories(path);
        if (count == 0) return 1;
        std::vector<ListedSubdirectory> names(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            names[static_cast<size_t>(i)] = ListedSubdirectory{subdirectoryNames[i], subdirectoryLinks[i]};
        }
        for (const ListedSubdirectory& name : names) {
            const std::string child = std::string(path) + "\\" + name.name;
            if (child.size() >= static_cast<size_t>(TREE_REMOVAL_PATH_SIZE)) return 1;
            if (name.isLink) {
                if (!RemoveDirectoryLink(child.c_str())) return 1;
            } else if (RemoveExisting(child.c_str()) != 0) {
                return 1;
            }
        }
        os.removeDirectory(path);
        if (!IsDirectoryPath(path)) return 0;
        // A full table may have left names out; every listed one is gone, so
        // the next listing shows only the others.
        if (count < TABLE_CAPACITY) return 1;
    }
}

}  // namespace

}  // namespace quorva
